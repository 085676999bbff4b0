#pragma once
// One run of the program between the application object and the message loop: the splash,
// the main window, the data module whose creation runs the start-up connection, and the end
// of the splash; without a connection nothing is left to run.

#include <memory>

class TDM1;
class TMainForm;

class ProgramSession
{
public:
    ProgramSession();
    // The main window goes first (its child windows bind to the data module), then the data
    // module.
    ~ProgramSession();
    ProgramSession(const ProgramSession &) = delete;
    ProgramSession &operator=(const ProgramSession &) = delete;

    // Shows the splash, creates the main window and the data module (which connects through
    // the login dialog while the splash shows; an error there goes to the error handler) and
    // frees the splash. True when the database is connected; otherwise the main window is
    // closed and destroyed, and the program has nothing to run.
    bool start(bool showSplash = true);

    TMainForm *mainForm() const { return m_mainForm.get(); }
    TDM1 *dataModule() const { return m_dataModule.get(); }

private:
    std::unique_ptr<TMainForm> m_mainForm;
    std::unique_ptr<TDM1> m_dataModule;
};

// Creates the data module for the main window: the login reports through the error handler,
// the program's windows are registered with it, and the start-up connection runs (an error
// is shown by the error handler; creation carries on).
std::unique_ptr<TDM1> CreateDataModule(TMainForm &mainForm);
