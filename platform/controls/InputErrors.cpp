/*
 * Runs a control's action, turns an exception into text and hands it to the installed reporter or,
 * without one, to a modal warning box.
 */
#include "platform/controls/InputErrors.h"
#include "platform/resources/ApplicationTitle.h"

#include "platform/dataset/DatabaseError.h"
#include "platform/errors/AbortError.h"
#include "platform/errors/EAnyError.h"

#include <QGuiApplication>
#include <QMessageBox>
#include <QWidget>

namespace ctl {

namespace {

InputErrors::Reporter &reporter()
{
    // Built on first use, so it can be set during static initialisation too.
    static InputErrors::Reporter instance;
    return instance;
}

} // namespace

void InputErrors::setReporter(Reporter r)
{
    reporter() = std::move(r);
}

void InputErrors::report(QWidget *control, const QString &message)
{
    if (reporter()) {
        reporter()(control, message);
        return;
    }
    QWidget *parent = control ? control->window() : nullptr;
    QMessageBox::warning(parent, ApplicationTitle(), message);
}

QString InputErrors::messageOf(const std::exception &e)
{
    // These two types carry their text in message(); others fall back to what(), read as UTF-8.
    if (auto *d = dynamic_cast<const ds::DatabaseError *>(&e))
        return d->message();
    if (auto *a = dynamic_cast<const EAnyError *>(&e))
        return a->message();
    return QString::fromUtf8(e.what());
}

bool InputErrors::guard(QWidget *control, const std::function<void()> &action)
{
    try {
        action();
        return true;
    } catch (const AbortError &) {
    } catch (const std::exception &e) {
        report(control, messageOf(e));
    }
    // Reached after either handler; exceptions not derived from std::exception pass through to the
    // caller.
    return false;
}

} // namespace ctl
