#pragma once

#include <QObject>

class QSocketNotifier;

// Turns SIGTERM and SIGINT into a signal on the GUI thread, so that the program ends the way the tray's
// quit item ends it (placement saved, engine released) instead of dying mid-frame.
class QuitSignal : public QObject
{
    Q_OBJECT

public:
    // One per process; installs the handlers.
    explicit QuitSignal(QObject* parent = nullptr);
    ~QuitSignal() override;

signals:
    void quitRequested();

private:
    QSocketNotifier* _notifier = nullptr;
};
