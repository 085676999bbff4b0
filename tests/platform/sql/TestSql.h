/*
 * Qt Test runs the private slots in the order they are declared, with initTestCase before the
 * first and cleanupTestCase after the last. A slot whose name ends in _data fills a table, and its
 * partner then runs once for each row of it. The cases share one folder, one set of connection
 * parameters and one database object, so a table that one case commits through m_db is still there
 * for the next, and new cases need table names of their own.
 */
#pragma once
// The tests of the Firebird client layer: one class, its cases spread over a few files.

#include "platform/sql/ConnectParams.h"
#include "platform/sql/Database.h"

#include <QObject>
#include <QTemporaryDir>
#include <QVariant>

class TestSql : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void shouldCreateAttachAndDetachDatabase();
    void shouldRefuseAttachToMissingFile();
    void shouldTellEmbeddedFromServerNames_data();
    void shouldTellEmbeddedFromServerNames();

    void shouldRoundTripEveryColumnType_data();
    void shouldRoundTripEveryColumnType();
    void shouldStoreTextInCharacterSetOfColumn_data();
    void shouldStoreTextInCharacterSetOfColumn();
    void shouldGiveTypedNullForEveryColumnType_data();
    void shouldGiveTypedNullForEveryColumnType();
    void shouldDescribeColumns();
    void shouldRefuseValueThatDoesNotFitParameter_data();
    void shouldRefuseValueThatDoesNotFitParameter();

    void shouldBindNamedParameters_data();
    void shouldBindNamedParameters();
    void shouldExecutePreparedStatementManyTimes();
    void shouldReturnInsertedRowWithReturning();
    void shouldReturnExecuteProcedureOutput();
    void shouldFetchRowsInPages();
    void shouldCountAffectedRows();
    void shouldLeaveVariablesOfServerCodeAlone();
    void shouldRefuseCallsOutOfOrder();
    void shouldLetGoOfEverythingOnDetach();

    void shouldRollBackScopedTransactionOnException();
    void shouldCommitScopedTransaction();
    void shouldWorkInsideExplicitTransactionWithoutCommitting();
    void shouldKeepTransactionActiveAfterCommitRetaining();
    void shouldRefuseCommitWithoutTransaction();

    void shouldCarryErrorStackOfConstraintViolation();
    void shouldReportUpdateConflictOfTwoAttachments_data();
    void shouldReportUpdateConflictOfTwoAttachments();
    void shouldCancelRunningQuery();
    void shouldKeepPasswordOutOfErrors();

    // Scripts (tst_sql_script.cpp).
    void shouldSplitScript_data();
    void shouldSplitScript();
    void shouldRefuseTerminatorLongerThanIsqlAllows();
    void shouldRunScriptCommittingEachStatement();
    void shouldNameFailedStatementOfScript();
    void shouldCreateDatabaseFromScripts();
    void shouldRemoveHalfMadeDatabaseWhenScriptFails();
    void shouldLeaveExistingFileAloneWhenCreateFails();
    void shouldMakeTempDatabaseFromSchema();

private:
    // The script cases pass a name of their own each and then use serverName of the result as a
    // plain file path, to check whether the database file exists.
    sql::ConnectParams paramsFor(const QString &name) const;
    void exec(const QString &sqlText);
    QVariant scalar(const QString &sqlText);

    // Members are destroyed in reverse order, so m_db goes before the folder that m_dir removes;
    // keep the folder declared first.
    QTemporaryDir m_dir;
    sql::ConnectParams m_params;
    sql::Database m_db;
};
