/*
 * Holds the current hint and an optional handler in one shared state; the hint is stored before
 * the handler runs, so a handler calling ApplicationHint gets the new text.
 */
#include "app/shell/ShowHintText.h"

namespace {

struct HintState
{
    QString hint;
    HintHandler handler;
};

HintState &state()
{
    static HintState s;
    return s;
}

} // namespace

void ShowHintText(const QString &text)
{
    HintState &s = state();
    s.hint = text;
    if (s.handler)
        s.handler(text);
}

QString ApplicationHint()
{
    return state().hint;
}

void SetHintHandler(HintHandler handler)
{
    state().handler = std::move(handler);
}

bool HasHintHandler()
{
    return bool(state().handler);
}
