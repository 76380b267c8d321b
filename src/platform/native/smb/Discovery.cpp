#include "platform/native/smb/Discovery.h"

namespace platform::smb {

Discovery& Discovery::Instance() {
    static Discovery* discovery = new Discovery;  // Its thread may outlive static destruction.
    return *discovery;
}

void Discovery::Start() {
    _isRunning = true;
}

void Discovery::Refresh() {}

void Discovery::Stop() {
    _isRunning = false;
}

}  // namespace platform::smb
