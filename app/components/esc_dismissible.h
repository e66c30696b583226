#pragma once

#include <QQuickItem>

// A focus scope that runs its action when Escape goes down inside it. Key repeats, releases and other
// keys are left to others, so holding Escape dismisses once.
class EscDismissible : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT
    // Take the keyboard focus as soon as the wrapper is shown.
    Q_PROPERTY(bool autofocus READ autofocus WRITE setAutofocus NOTIFY autofocusChanged)

public:
    explicit EscDismissible(QQuickItem* parent = nullptr);

    bool autofocus() const { return _autofocus; }
    void setAutofocus(bool autofocus);

signals:
    void autofocusChanged();
    // The Escape action.
    void dismissed();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void componentComplete() override;

private:
    bool _autofocus = false;
};
