#pragma once

#include <atomic>

#include "foundation/Prelude.h"
#include "foundation/enums/RemoteEnums.h"
#include "platform/core/Event.h"

namespace RidizuZO {

enum class ServerKind { Smb, WebDav, Quillcast };

/// Switches the network channel between its device list and a server's folders, and opens the login panels and the
/// access-denied dialog. The panels follow its events, so that the jobs that report a login need not know them.
/// Main thread, except the flags, which the browse jobs read.
class NetworkUIManager {
public:
    /// With true, the panel is to take the address of a new server as well.
    static inline Event<ServerKind, bool> OnShowLoginUI;
    /// The SMB login panel is to close at once: a browse answered.
    static inline Event<> OnHideSMBLoginUI;
    /// A login was refused while the SMB login panel shows: its add-server form slides to the credentials.
    static inline Event<> OnSMBPasswordError;
    /// The SMB login panel's spinner, on or off.
    static inline Event<bool> OnSMBLoading;
    /// The access-denied dialog opens or closes.
    static inline Event<bool> OnAccessDeniedChanged;

    static inline std::atomic<bool> IsSMBLoginUIShow = false;
    static inline std::atomic<bool> IsSMBLoginAdvanceMode = false;
    /// Why the SMB credentials form is open.
    static inline std::atomic<SwitchingAccountType> SMBSwitchingType = SwitchingAccountType::NoSwitching;

    static void ShowSMBLoginUI(bool advanced) { OnShowLoginUI.Raise(ServerKind::Smb, advanced); }
    static void HideSMBLoginUI() { OnHideSMBLoginUI.Raise(); }
    static void ShowNetworkAccessDeniedUI();
    /// Closes the dialog and returns to the device list.
    static void HideNetworkAccessDeniedUI();
    /// Closes the dialog and asks for another login.
    static void SwitchAccount();
    /// From a server's folders back to the list of servers.
    static void BackToDeviceInterface();
    /// Back to the root of the server that is open.
    static void BackToServerInterface();
};

}  // namespace RidizuZO
