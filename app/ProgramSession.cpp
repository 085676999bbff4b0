#include "app/ProgramSession.h"

#include "app/TMainForm.h"
#include "app/shell/ShowError.h"
#include "app/shell/TLogo.h"
#include "data/TDM1.h"

ProgramSession::ProgramSession() = default;

ProgramSession::~ProgramSession()
{
    m_mainForm.reset();
    m_dataModule.reset();
}

bool ProgramSession::start(bool showSplash)
{
    // The splash goes whatever happens on the way.
    struct FreeSplash
    {
        ~FreeSplash() { FreeLogo(); }
    } freeSplash;
    if (showSplash) {
        try {
            ShowLogo();
        } catch (...) {
            // A splash picture that cannot be shown does not stop the program.
            HandleException();
        }
    }
    m_mainForm = std::make_unique<TMainForm>();
    m_dataModule = CreateDataModule(*m_mainForm);
    FreeLogo();
    if (!m_dataModule || !m_dataModule->Tarn.isConnected()) {
        m_mainForm->close();
        m_mainForm.reset();
        return false;
    }
    return true;
}

std::unique_ptr<TDM1> CreateDataModule(TMainForm &mainForm)
{
    auto dm = std::make_unique<TDM1>();
    dm->DBConnect.setErrorReporter(ApplicationErrorReporter());
    dm->setServices(&mainForm.services());
    // The data module's creation handler: the start-up connection.
    try {
        mainForm.Open1Click(nullptr);
    } catch (...) {
        HandleException();
    }
    return dm;
}
