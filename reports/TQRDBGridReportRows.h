#pragma once
// The rows of a grid printout: the display texts of the printed columns of the grid's data
// set, read from that data set's row buffer as the preparation asks for them (never by moving
// its cursor), so that the first page shows before the last rows are read and the event loop
// is never held for long. The rows read stay: the report can be made again from them.

#include "platform/dataset/Dataset.h"

#include <QList>
#include <QPointer>
#include <optional>

class TQRDBGridReportRows : public ds::Dataset
{
    Q_OBJECT
public:
    // fields: the source's field of each printed column (null: a column of no field), the
    // cells C0, C1 ... of the rows beside their number ROWNO.
    TQRDBGridReportRows(ds::Dataset *source, const QList<ds::Field *> &fields,
                        QObject *parent = nullptr);
    ~TQRDBGridReportRows() override;

    // Only these rows of the source (a grid's selection, in the source's order).
    void setOnlyRows(const QList<ds::RowPtr> &rows);

    static QString cellField(int index);

protected:
    void openSource() override;
    void closeSource() override;
    void startReading(Anchor anchor, const QVariantList &key) override;
    bool readRows(bool forward, int count, QList<ds::RowPtr> &out) override;
    void writeRow(const ds::RowPtr &row, const ds::Row *old, bool inserting) override;
    void eraseRow(const ds::RowPtr &row) override;

private:
    // The source row to copy next (null when none is left); throws when the source changed
    // since the first row was copied.
    ds::RowPtr nextSourceRow(int wanted);
    ds::RowPtr copyOf(const ds::RowPtr &sourceRow);
    [[noreturn]] void sourceChanged() const;

    QPointer<ds::Dataset> m_source;
    QList<ds::Field *> m_fields; // used only while the source is unchanged
    std::optional<QList<ds::RowPtr>> m_only;
    quint64 m_sourceVersion = 0;
    bool m_started = false;
    int m_next = 0;             // the source buffer's index (or the index into m_only) to copy next
    ds::RowPtr m_last;          // the source row copied last
    QList<ds::RowPtr> m_copied; // the rows made, handed out again when read from the start
    int m_readPos = 0;
    bool m_sourceDone = false;
    int m_batch; // rows read from the source next time it is read
};
