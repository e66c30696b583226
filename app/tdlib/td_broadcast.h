#pragma once

#include <QDebug>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

// Cancels its subscription when destroyed (or on `cancel`); move-only.
class TdSubscription
{
public:
    TdSubscription() = default;
    explicit TdSubscription(std::function<void()> cancel)
        : _cancel(std::move(cancel))
    {
    }
    TdSubscription(TdSubscription&& other) noexcept
        : _cancel(std::exchange(other._cancel, {}))
    {
    }
    TdSubscription& operator=(TdSubscription&& other) noexcept
    {
        if (this != &other) {
            cancel();
            _cancel = std::exchange(other._cancel, {});
        }
        return *this;
    }
    TdSubscription(const TdSubscription&) = delete;
    TdSubscription& operator=(const TdSubscription&) = delete;
    ~TdSubscription() { cancel(); }

    void cancel()
    {
        if (auto c = std::exchange(_cancel, {})) {
            c();
        }
    }
    bool isActive() const { return static_cast<bool>(_cancel); }

private:
    std::function<void()> _cancel;
};

// A synchronous broadcast: every subscriber, in subscription order, has handled a value before
// `publish` returns. A subscriber that throws is reported and the others still get the value.
// Subscribers may subscribe or cancel from inside a delivery.
template <typename... Args>
class TdBroadcast
{
public:
    using Listener = std::function<void(const Args&...)>;

    TdBroadcast() = default;
    TdBroadcast(const TdBroadcast&) = delete;
    TdBroadcast& operator=(const TdBroadcast&) = delete;
    ~TdBroadcast() { _state->alive = false; }

    TdSubscription subscribe(Listener listener)
    {
        auto entry = std::make_shared<Entry>(Entry{std::move(listener), true});
        _state->entries.push_back(entry);
        std::weak_ptr<State> weakState = _state;
        return TdSubscription([weakState, entry] {
            entry->active = false;
            if (auto state = weakState.lock(); state && state->alive) {
                if (state->publishing > 0) {
                    state->hasCancelled = true; // erased once no delivery walks the list
                } else {
                    std::erase(state->entries, entry);
                }
            }
        });
    }

    void publish(const Args&... args)
    {
        // No copy of the list per value: entries are only appended while a delivery walks it
        // (cancelled ones are erased afterwards), so the first `count` stay where they are.
        const std::shared_ptr<State> state = _state; // outlives a broadcast destroyed by a subscriber
        const std::size_t count = state->entries.size(); // later subscribers see only later values
        ++state->publishing;
        for (std::size_t i = 0; i < count; ++i) {
            Entry* entry = state->entries[i].get();
            if (!entry->active) {
                continue;
            }
            try {
                entry->listener(args...);
            } catch (const std::exception& e) {
                qWarning().noquote() << "Unhandled error in an update subscriber:" << e.what();
            } catch (...) {
                qWarning().noquote() << "Unhandled error in an update subscriber";
            }
        }
        if (--state->publishing == 0 && state->hasCancelled) {
            state->hasCancelled = false;
            std::erase_if(state->entries, [](const std::shared_ptr<Entry>& e) { return !e->active; });
        }
    }

    std::size_t subscriberCount() const
    {
        return static_cast<std::size_t>(std::count_if(_state->entries.begin(), _state->entries.end(),
                                                      [](const std::shared_ptr<Entry>& e) { return e->active; }));
    }

private:
    struct Entry {
        Listener listener;
        bool active;
    };
    struct State {
        std::vector<std::shared_ptr<Entry>> entries;
        bool alive = true;
        int publishing = 0;        // deliveries in progress, nested ones included
        bool hasCancelled = false; // entries cancelled during a delivery, still to erase
    };
    std::shared_ptr<State> _state = std::make_shared<State>();
};
