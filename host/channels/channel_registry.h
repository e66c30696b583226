#pragma once

#include "binary_messenger.h"

#include <string>
#include <vector>

// The two ends of every channel between the host program and the application, joined to each other.
// The host creates one at start-up and hands it to the application; it lives until the process ends.
class ChannelRegistry
{
public:
    ChannelRegistry();
    ChannelRegistry(const ChannelRegistry&) = delete;
    ChannelRegistry& operator=(const ChannelRegistry&) = delete;

    BinaryMessenger& host() { return _host; }
    BinaryMessenger& app() { return _app; }

    // Names of the host's channels in the order they were registered.
    void noteHostChannel(const std::string& name);
    const std::vector<std::string>& hostChannels() const { return _hostChannels; }

private:
    BinaryMessenger _host;
    BinaryMessenger _app;
    std::vector<std::string> _hostChannels;
};
