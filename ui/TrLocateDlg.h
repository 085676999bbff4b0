#pragma once
// The record finder of the main window: pointed at the active grid or data source, it runs
// the find dialog for a first search and repeats the last search from the record after the
// one it found, keeping the field, the text, the options and the history between searches.

#include "platform/dataset/Bookmark.h"
#include "ui/TrCommonFindDlg.h"

#include <QObject>
#include <QPointer>
#include <QStringList>

class QWidget;
class TrDBGrid;

namespace ds {
class DataSource;
class Dataset;
class Field;
} // namespace ds

class TrLocateDlg : public QObject
{
    Q_OBJECT

public:
    explicit TrLocateDlg(QObject *parent = nullptr);

    // Where to search; setting one clears the other.
    ds::DataSource *dataSource() const;
    void setDataSource(ds::DataSource *source);
    TrDBGrid *dbGrid() const { return m_grid; }
    void setDBGrid(TrDBGrid *grid);

    bool OnlyVisible = true;
    bool AtEntry = false;
    int maxBufferItems() const { return m_maxBufferItems; }
    void setMaxBufferItems(int items);
    // Enabled together with find and find next (optional).
    QPointer<QObject> FindControl;
    QPointer<QObject> NextControl;

    QString lastField() const { return m_lastField; }
    QString lastText() const { return m_lastText; }
    bool caseInsensitive() const { return m_caseInsensitive; }
    QStringList history() const { return m_history; }
    bool previousSearch() const { return m_previousSearch; }

    // A data source with an open data set that is not being edited.
    bool searchAvailable() const;
    // The fields the dialog offers, with their captions, in the order offered.
    QList<QPair<QString, ds::Field *>> offeredFields() const;

    // find: the dialog for a first search; else the last search again from the record after
    // the last one found. Raises "Поиск недоступен." without data to search.
    void ExecuteFind(bool find);

    // The dialog of the running execution (for the tests and the help), null between them.
    TrCommonFindDlg *dialog() const { return m_dialog; }

signals:
    void dialogCreated(TrCommonFindDlg *dialog);

private:
    ds::Dataset *dataset() const;
    void followDataset();
    void updateControls();

    QPointer<ds::DataSource> m_source;
    QPointer<TrDBGrid> m_grid;
    QPointer<ds::Dataset> m_searched;
    int m_maxBufferItems = 15;
    QString m_lastField;
    QString m_lastText;
    bool m_caseInsensitive = true;
    QStringList m_history;
    bool m_previousSearch = false;
    ds::Bookmark m_lastPosition;
    QPointer<TrCommonFindDlg> m_dialog;
};
