#include "textentry/ime/RawFirstFilter.h"

#include <rime/candidate.h>
#include <rime/component.h>
#include <rime/context.h>
#include <rime/engine.h>
#include <rime/filter.h>
#include <rime/registry.h>
#include <rime/translation.h>

// English is typed through the engine for its completions, but what was typed must stay first, so that a space or a
// symbol types it as it stands ("th " and not "Th "). Without a scripting plug-in the engine has no filter that does
// this, so here is one.

namespace RidizuZO {
namespace {

/// The raw input, then the candidates of the translation that differ from it.
class RawFirstTranslation final : public rime::Translation {
public:
    RawFirstTranslation(rime::an<rime::Candidate> raw, rime::an<rime::Translation> rest)
        : _raw(std::move(raw)), _rest(std::move(rest)) {
        SkipEcho();
        set_exhausted(!_raw && (!_rest || _rest->exhausted()));
    }

    bool Next() override {
        if (exhausted()) return false;
        if (_raw) {
            _raw.reset();
        } else if (_rest) {
            _rest->Next();
        }
        SkipEcho();
        set_exhausted(!_raw && (!_rest || _rest->exhausted()));
        return !exhausted();
    }

    rime::an<rime::Candidate> Peek() override {
        if (exhausted()) return nullptr;
        return _raw ? _raw : _rest->Peek();
    }

private:
    void SkipEcho() {
        while (_rest && !_rest->exhausted() && _rest->Peek() && _rest->Peek()->text() == _text) _rest->Next();
    }

    rime::an<rime::Candidate> _raw;
    rime::an<rime::Translation> _rest;
    std::string _text = _raw ? _raw->text() : std::string();
};

class RawFirstFilter final : public rime::Filter {
public:
    explicit RawFirstFilter(const rime::Ticket& ticket) : Filter(ticket) {}

    rime::an<rime::Translation> Apply(rime::an<rime::Translation> translation, rime::CandidateList*) override {
        if (!engine_ || !translation) return translation;
        const rime::Context* context = engine_->context();
        const rime::Composition& composition = context->composition();
        if (composition.empty()) return translation;
        const rime::Segment& segment = composition.back();
        const std::string input = context->input().substr(segment.start, segment.end - segment.start);
        if (input.empty()) return translation;
        auto raw = rime::New<rime::SimpleCandidate>("raw", segment.start, segment.end, input);
        return rime::New<RawFirstTranslation>(raw, translation);
    }
};

}  // namespace

void RegisterRawFirstFilter() {
    static bool registered = false;
    if (registered) return;
    registered = true;
    rime::Registry::instance().Register("raw_first_filter", new rime::Component<RawFirstFilter>);
}

}  // namespace RidizuZO
