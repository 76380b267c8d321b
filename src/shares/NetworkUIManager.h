#pragma once

#include <atomic>

#include "foundation/Prelude.h"
#include "foundation/enums/RemoteEnums.h"
#include "media/records/RecordFwd.h"
#include "platform/core/Event.h"

namespace RidizuZO {

enum class ServerKind { Smb, WebDav, Quillcast };

/// The picture of a PC on its select page: one that knows this headset, one that asks for a PIN first, and one whose
/// program cannot stream its screen.
enum class DesktopIcon { QuillcastDeviceIcon, QuillcastLockDeviceIcon, QuillcastMacDeviceIcon };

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
    /// The select page of the PC that is current is to show this picture.
    static inline Event<DesktopIcon> OnSelectPageIcon;
    /// The select page's spinner, in place of its picture while the PC is asked, on or off.
    static inline Event<bool> OnDesktopLoading;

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

    /// Chooses the select page's picture for a PC (none: the plain one). A PC not known to be paired during this run
    /// is asked first, with the spinner shown, and its answer chooses; an answer that comes once another PC is current
    /// changes nothing.
    static void SetSelectPageIcon(const DevicePtr& device);
    static void SetDesktopLoading(bool show) { OnDesktopLoading.Raise(show); }
};

}  // namespace RidizuZO
