#pragma once
// What the db tests share: the user's config, data and system config folders and the per-user
// store pointed at temporary folders of the test's own, aliases files written from text, and
// a helper that acts on a modal dialog once it is shown.

#include <QApplication>
#include <QString>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <functional>

class DbTestEnv
{
public:
    // Points XDG_CONFIG_HOME, XDG_CONFIG_DIRS, XDG_DATA_HOME and the store's file at new empty
    // folders; call before anything reads them.
    DbTestEnv();

    // Empties the folders and opens a new empty store (between test functions).
    void reset();

    QString configHome() const;
    QString systemConfigDir() const;
    QString dataHome() const;
    QString userAliasesFile() const;
    QString systemAliasesFile() const;
    QString registryFile() const { return m_registryFile; }

    void writeUserAliases(const QString &text);
    void writeSystemAliases(const QString &text);

    // "[name]\nDRIVER=driver\nSERVER NAME=path\nUSER NAME=user\n".
    static QString aliasText(const QString &name, const QString &driver, const QString &path,
                             const QString &user = QStringLiteral("SYSDBA"));

private:
    QTemporaryDir m_root;
    QString m_registryFile;
    int m_generation = 0;
};

// Calls act with the application's modal widget of class T once one is shown (polling the
// event loop), so that a test can drive a dialog that runs its own modal loop. Polling ends
// with the context object. When the test has failed by then, the widget is closed so that its
// modal loop cannot hang the test.
template<class T>
void whenModal(std::function<void(T *)> act, QObject *context = qApp, int triesLeft = 3000)
{
    QTimer::singleShot(triesLeft == 3000 ? 0 : 10, context,
                       [act = std::move(act), context, triesLeft]() mutable {
                           auto *w = qobject_cast<T *>(QApplication::activeModalWidget());
                           if (w && w->isVisible()) {
                               act(w);
                               if (QTest::currentTestFailed() && w->isVisible())
                                   w->close();
                               return;
                           }
                           if (triesLeft > 0)
                               whenModal<T>(std::move(act), context, triesLeft - 1);
                       });
}
