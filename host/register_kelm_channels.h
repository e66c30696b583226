#pragma once

class ChannelRegistry;

// Creates the host's channels once, in their fixed order, on the registry the application will be handed.
// The handlers live, with the registry, until the process ends.
void RegisterKelmChannels(ChannelRegistry* registry);
