/*
 * Runs one librime session and passes its results to the app's subscribers. A key goes to the
 * engine, then any committed text and the new context are read back and raised through
 * ActionManager. The context makes a round trip on the way: ReadContext copies it out of the
 * engine, ToJson writes it, and RimePlugin_OnContextUpdated parses it again before raising it.
 * RimeStartUp must succeed first, since the calls that use the session do nothing without one.
 * Names starting with :: are the engine's C functions and types, as this namespace has some of the
 * same name.
 */
#include "textentry/RimePlugin.h"

#include <rime_api.h>

#include "foundation/ActionManager.h"
#include "foundation/LogHelper.h"
#include "textentry/ime/RawFirstFilter.h"
#include "textentry/ime/RimeContext.h"

namespace RidizuZO::RimePlugin {
namespace {

// Zero means that no session is running; the functions below test for it.
RimeSessionId session = 0;

/// The engine's context in the form that its messages carry.
RidizuZO::RimeContext ReadContext() {
    // Returned with its defaults when the engine has no context to give.
    RidizuZO::RimeContext read;
    RIME_STRUCT(::RimeContext, context);
    if (!::RimeGetContext(session, &context)) return read;
    // Engine strings may be null and belong to the engine's struct, so they are copied before
    // RimeFreeContext releases them.
    if (context.composition.preedit) read.composition.preedit = context.composition.preedit;
    read.composition.length = context.composition.length;
    read.composition.cursorPos = context.composition.cursor_pos;
    read.composition.selStart = context.composition.sel_start;
    read.composition.selEnd = context.composition.sel_end;
    read.menu.pageSize = context.menu.page_size;
    read.menu.pageNo = context.menu.page_no;
    read.menu.isLastPage = context.menu.is_last_page != 0;
    read.menu.highlightedCandidateIndex = context.menu.highlighted_candidate_index;
    read.menu.numCandidates = context.menu.num_candidates;
    for (int i = 0; i < context.menu.num_candidates; ++i) {
        const RimeCandidate& candidate = context.menu.candidates[i];
        read.menu.candidates.push_back(
            {candidate.comment ? candidate.comment : "", candidate.text ? candidate.text : ""});
    }
    // The macro checks that the struct's declared size reaches this member before it is read.
    if (RIME_STRUCT_HAS_MEMBER(context, context.commit_text_preview) && context.commit_text_preview) {
        read.commitTextPreview = context.commit_text_preview;
    }
    if (context.select_labels) {
        // Labels are bounded by the page size, not by the candidates on the page, and a null entry
        // ends them early.
        for (int i = 0; i < context.menu.page_size && context.select_labels[i]; ++i) {
            read.selectLabels.emplace_back(context.select_labels[i]);
        }
    }
    ::RimeFreeContext(&context);
    return read;
}

// Reading a commit also clears it in the engine, so each one is raised once. With nothing
// committed, no event goes out.
void SendCommit() {
    RIME_STRUCT(RimeCommit, commit);
    if (!::RimeGetCommit(session, &commit)) return;
    const std::string text = commit.text ? commit.text : "";
    ::RimeFreeCommit(&commit);
    if (!text.empty()) RimePlugin_OnCommitReceived(text);
}

void SendContext() {
    RimePlugin_OnContextUpdated(ToJson(ReadContext()));
}

}  // namespace

bool RimeStartUp(const std::filesystem::path& folder) {
    DataFolder = folder;
    if (session) return true;
    std::error_code error;
    std::filesystem::create_directories(userPath(), error);
    // Named strings, because traits keeps bare pointers that must stay valid through setup and
    // initialization.
    const std::string shared = folder.string();
    const std::string user = userPath().string();
    RIME_STRUCT(RimeTraits, traits);
    traits.shared_data_dir = shared.c_str();
    traits.user_data_dir = user.c_str();
    traits.distribution_name = "Zorvix";
    traits.distribution_code_name = "zorvix";
    traits.distribution_version = "1";
    traits.app_name = "rime.zorvix";
    // Only what would stop it; the log of the app says what matters.
    traits.min_log_level = 3;
    traits.log_dir = "";
    ::RimeSetup(&traits);
    ::RimeInitialize(&traits);
    // Must come before the session is created: that builds the engine for a schema, which looks
    // its filters up by name in the registry.
    RegisterRawFirstFilter();
    session = ::RimeCreateSession();
    if (!session) {
        LogHelper::Error("The input method did not start on {}", shared);
        ::RimeFinalize();
        return false;
    }
    return true;
}

void RimePluginProcessKey(int keycode) {
    if (!session) return;
    ::RimeProcessKey(session, keycode, 0);
    // The commit goes out before the context, so subscribers receive the finished text first and
    // then the composition that remains. Both are read whether or not the engine took the key.
    SendCommit();
    SendContext();
}

void RimeGetCommit() {
    if (session) SendCommit();
}

void RimePluginClearRimeComposition() {
    if (!session) return;
    ::RimeClearComposition(session);
    // Tells subscribers that the composition is gone; no commit is read here.
    SendContext();
}

void RimePluginSelectSchema(const std::string& schema) {
    if (!session) return;
    // A failed selection is only logged, and the context is still sent.
    if (!::RimeSelectSchema(session, schema.c_str())) LogHelper::Error("No input schema {}", schema);
    SendContext();
}

void RimeSetOption(const std::string& option, bool value) {
    if (session) ::RimeSetOption(session, option.c_str(), value ? True : False);
}

// Both Chinese variants share a schema and differ by one option. It is set after the selection,
// because selecting a schema can reset its switches, and set explicitly to false for Simplified so
// that an earlier true does not linger.
void ChangeRimeSchemaByLanguage(Language language) {
    switch (language) {
        case Language::ChineseSimplified:
            RimePluginSelectSchema("rime_ice");
            RimeSetOption("traditionalization", false);
            break;
        case Language::ChineseTraditional:
            RimePluginSelectSchema("rime_ice");
            RimeSetOption("traditionalization", true);
            break;
        case Language::Korean: RimePluginSelectSchema("hangeul2set"); break;
        case Language::Japanese: RimePluginSelectSchema("japanese"); break;
        default: RimePluginSelectSchema("melt_eng"); break;
    }
}

// Empty when there is no session or the engine reports no schema.
std::string CurrentSchema() {
    char id[128] = {};
    if (!session || !::RimeGetCurrentSchema(session, id, sizeof id)) return {};
    return id;
}

void RimePlugin_OnContextUpdated(const std::string& json) {
    const std::optional<RidizuZO::RimeContext> context = ParseRimeContext(json);
    // Text that does not parse to an object is dropped without raising anything.
    if (context && ActionManager::OnRimeKeyboardUpdate.HasSubscribers())
        ActionManager::OnRimeKeyboardUpdate.Raise(*context);
}

void RimePlugin_OnCommitReceived(const std::string& text) {
    if (ActionManager::OnKeyBoardCommitReceived.HasSubscribers()) ActionManager::OnKeyBoardCommitReceived.Raise(text);
}

}  // namespace RidizuZO::RimePlugin
