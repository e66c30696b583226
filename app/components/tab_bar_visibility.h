#pragma once

#include <QHash>
#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>

// Tells a change notifier whether a frame is being built and runs work after it.
class FrameScheduler
{
public:
    virtual ~FrameScheduler() = default;
    virtual bool isIdle() const = 0;
    virtual void addPostFrameCallback(std::function<void()> callback) = 0;
};

// Collects what a tab bar needs to decide whether to hide: the depth of each tab's navigation stack and
// how many open conversations ask for it to be hidden. Changes made while a frame is being built are
// reported once, after that frame.
class TabBarVisibility : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    // Open conversations that ask for the tab bar to be hidden; never below 0.
    Q_PROPERTY(int chatSuppressionCount READ chatSuppressionCount NOTIFY changed)

public:
    explicit TabBarVisibility(QObject* parent = nullptr);
    // Tests (and hosts with their own frame loop) give the scheduler; null keeps the default.
    explicit TabBarVisibility(std::unique_ptr<FrameScheduler> scheduler, QObject* parent = nullptr);
    ~TabBarVisibility() override;

    Q_INVOKABLE void setDepth(int tabIndex, int depth);
    Q_INVOKABLE int depth(int tabIndex) const { return _depths.value(tabIndex, 0); }
    Q_INVOKABLE void retainChatSuppression();
    Q_INVOKABLE void releaseChatSuppression();

    int chatSuppressionCount() const { return _chatSuppressionCount; }
    const QHash<int, int>& depths() const { return _depths; }

signals:
    void changed();

private:
    void notifySafely();

    std::unique_ptr<FrameScheduler> _scheduler;
    QHash<int, int> _depths;
    int _chatSuppressionCount = 0;
    bool _notificationPending = false;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};
