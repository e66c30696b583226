#pragma once

#include "binary_messenger.h"
#include "method_codec.h"

#include <functional>
#include <string>

using MethodResult = std::function<void(MethodReply reply)>;
using MethodHandler = std::function<void(const MethodCall& call, MethodResult result)>;

// A named channel of method calls in the standard method encoding. Values are encoded by the sender and
// decoded by the receiver, so each side owns its copy.
class MethodChannel
{
public:
    MethodChannel(BinaryMessenger& messenger, std::string name);

    const std::string& name() const { return _name; }

    // Handles the calls the other side makes; a call that cannot be decoded is answered with "malformed_call".
    void setMethodCallHandler(MethodHandler handler);
    // For handlers that always answer before they return.
    void setSyncHandler(std::function<MethodReply(const MethodCall& call)> handler);

    void invokeMethod(const std::string& method, EncodableValue arguments = {},
                      std::function<void(const MethodReply& reply)> onReply = {}) const;

private:
    BinaryMessenger& _messenger;
    std::string _name;
};
