/*
 * Joins the host and application messengers to each other at construction and records host channel
 * names without duplicates.
 */
#include "channel_registry.h"

#include <algorithm>

ChannelRegistry::ChannelRegistry()
{
    _host._peer = &_app;
    _app._peer = &_host;
}

void ChannelRegistry::noteHostChannel(const std::string& name)
{
    if (std::find(_hostChannels.begin(), _hostChannels.end(), name) == _hostChannels.end()) {
        _hostChannels.push_back(name);
    }
}
