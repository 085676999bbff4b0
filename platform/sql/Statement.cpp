/*
 * Runs one SQL statement through the Firebird API, with its handles, message buffers and row state
 * kept in Private. prepare() comes first: it translates the named parameters, reads the metadata,
 * sizes the buffers and makes all parameters NULL. setParam() then encodes values into inBuf,
 * except blobs, which wait in blobParams until execute() has a transaction to write them in.
 * execute() either opens a cursor, whose rows next() and fetch() read one by one into outBuf, or
 * receives its output row there directly. Values are decoded from outBuf while rowValid is set.
 */
#include "platform/sql/Statement.h"

#include "platform/sql/Database.h"
#include "platform/sql/DetachListener.h"
#include "platform/sql/FbApi.h"
#include "platform/sql/FbHandle.h"
#include "platform/sql/MessageLayout.h"
#include "platform/sql/NamedParams.h"
#include "platform/sql/RoundTrips.h"
#include "platform/sql/Transaction.h"

#include <QDate>
#include <QDateTime>
#include <QTime>

#include <vector>

using namespace Firebird;

namespace sql {

// Listens to the Database, so a detach drops all handles while the Statement itself lives on and
// can be prepared again once the database is attached.
struct Statement::Private : DetachListener
{
    Database *db = nullptr;
    QString sqlText;
    fb::Handle<IStatement> stmt;
    fb::Handle<IMessageMetadata> inMeta; // what we send (CHAR parameters sent as VARCHAR)
    fb::Handle<IMessageMetadata> outMeta;
    MessageLayout in;
    MessageLayout out;
    // Read from the server's own metadata before coerceInput() changes it, so a CHAR parameter is
    // still described as CHAR here.
    std::vector<ColumnInfo> paramInfos;
    std::vector<ColumnInfo> columnInfos;
    QStringList positionNames; // the :Name of every position, empty for a plain ?
    std::vector<unsigned char> inBuf;
    std::vector<unsigned char> outBuf;
    std::vector<QVariant> blobParams; // values of blob parameters, written at execute
    bool hasCursor = false;
    fb::Handle<IResultSet> rs;
    // The transaction of the last execute (blob reads); its Transaction holds it.
    ITransaction *execTra = nullptr;
    bool rowValid = false;
    // Rows left in the batch the server sent last; at 0 the next fetch is a round trip.
    int rowsInBatch = 0;
    // Rows changed by the last execute; asked of the server only when wanted (-1 till then),
    // since over a server the question is a round trip of its own.
    qint64 affected = 0;
    fb::Status st; // for the calls of the fetch path

    IAttachment *attachment() const
    {
        return db ? static_cast<IAttachment *>(db->handle()) : nullptr;
    }

    // Leaves execTra and affected alone, so rowsAffected() can still be asked after the cursor is
    // closed. The bytes in outBuf stay too, but rowValid bars reading them.
    void releaseCursor()
    {
        rowValid = false;
        rowsInBatch = 0;
        rs.reset();
    }

    void releaseAll()
    {
        releaseCursor();
        stmt.reset();
        inMeta.reset();
        outMeta.reset();
        in = MessageLayout();
        out = MessageLayout();
        paramInfos.clear();
        columnInfos.clear();
        positionNames.clear();
        inBuf.clear();
        outBuf.clear();
        blobParams.clear();
        hasCursor = false;
        execTra = nullptr;
        // Zero rather than -1, since without a statement there is nothing to ask the server about.
        affected = 0;
    }

    void databaseDetaching() override { releaseAll(); }
    void databaseDestroyed() override
    {
        releaseAll();
        // With db cleared, the destructor does not try to deregister from a Database that is gone,
        // and attachment() returns null.
        db = nullptr;
    }

    void requirePrepared() const
    {
        if (!stmt) {
            throw SqlError(SqlErrorCategory::Statement, NotPrepared,
                           QStringLiteral("The statement is not prepared"));
        }
    }

    void requireParam(int index) const
    {
        requirePrepared();
        // Indexes count from 0 but messages from 1: index 2 on a statement with two parameters is
        // reported as parameter 3.
        if (index < 0 || index >= int(in.fields().size())) {
            throw SqlError(SqlErrorCategory::Statement, NoSuchParameter,
                           QStringLiteral("The statement has no parameter %1").arg(index + 1));
        }
    }

    void requireColumn(int index) const
    {
        requirePrepared();
        if (index < 0 || index >= int(out.fields().size())) {
            throw SqlError(SqlErrorCategory::Statement, NoSuchColumn,
                           QStringLiteral("The statement has no column %1").arg(index + 1));
        }
    }

    void requireRow() const
    {
        if (!rowValid) {
            throw SqlError(SqlErrorCategory::Statement, NoCurrentRow,
                           QStringLiteral("The statement has no current row"));
        }
    }

    // The metadata we send: CHAR parameters go as VARCHAR of the same size, so that a
    // value needs no padding and the server sees its real length.
    fb::Handle<IMessageMetadata> coerceInput(IMessageMetadata *meta)
    {
        fb::Status s;
        const unsigned count = meta->getCount(s.get());
        s.check();
        bool needed = false;
        // The lowest bit of a Firebird type code only says that the value may be NULL; masking it
        // lets one comparison match both forms of SQL_TEXT.
        for (unsigned i = 0; i < count; ++i)
            needed = needed || (meta->getType(s.get(), i) & ~1u) == SQL_TEXT;
        if (!needed) {
            // The caller's handle and the returned one each release the metadata, so each needs a
            // reference of its own.
            meta->addRef();
            return fb::Handle<IMessageMetadata>(meta);
        }
        fb::Handle<IMetadataBuilder> builder(meta->getBuilder(s.get()));
        s.check();
        for (unsigned i = 0; i < count; ++i) {
            // The added 1 keeps the parameter nullable, which clearParams() and setParam() rely on
            // for NULL.
            if ((meta->getType(s.get(), i) & ~1u) == SQL_TEXT)
                builder->setType(s.get(), i, SQL_VARYING | 1);
        }
        fb::Handle<IMessageMetadata> coerced(s.failed() ? nullptr : builder->getMetadata(s.get()));
        builder.reset();
        s.check();
        return coerced;
    }

    // Blob columns are read through execTra, a borrowed pointer, so they have to be decoded before
    // the transaction given to execute() ends.
    QVariant decode(int index)
    {
        return MessageLayout::decode(outBuf.data(), out.fields()[size_t(index)], attachment(),
                                     execTra);
    }

    void decodeRow(QList<QVariant> &row)
    {
        const std::vector<MessageSlot> &fields = out.fields();
        row.reserve(qsizetype(fields.size()));
        IAttachment *att = attachment();
        const unsigned char *buf = outBuf.data();
        for (const MessageSlot &slot : fields)
            row.append(MessageLayout::decode(buf, slot, att, execTra));
    }

    // Moves to the next row, overwriting outBuf, and returns false at the end or when no cursor is
    // open. Either way of returning false also makes the current row unreadable.
    bool fetchNext()
    {
        if (!rs) {
            rowValid = false;
            return false;
        }
        // The batch size is an estimate used for counting only. With a 200-byte buffer it is 163:
        // the first fetch counts a round trip and leaves 162, and the 164th fetch counts the next
        // one.
        if (rowsInBatch == 0) {
            RoundTrips::count(RoundTripKind::Fetch, sqlText);
            rowsInBatch = RoundTrips::rowsPerBatch(int(outBuf.size()));
        }
        --rowsInBatch;
        const int rc = rs->fetchNext(st.get(), outBuf.data());
        // The status is looked at before rc, which says nothing useful after a failed call.
        if (st.failed()) {
            rowValid = false;
            st.check();
        }
        if (rc == IStatus::RESULT_OK) {
            rowValid = true;
            return true;
        }
        // The end of the rows closes the cursor at once, so later calls return false without
        // asking the server again.
        releaseCursor();
        return false;
    }
};

Statement::Statement(Database &db) : d(std::make_unique<Private>())
{
    d->db = &db;
    db.addDetachListener(d.get());
}

Statement::~Statement()
{
    // Handles go first, while the listener is still registered; db is null here when the Database
    // was destroyed earlier.
    d->releaseAll();
    if (d->db)
        d->db->removeDetachListener(d.get());
}

void Statement::prepare(const QString &sqlText, Transaction *tr)
{
    // The old statement is dropped before anything can fail, so a failed prepare leaves the object
    // unprepared, not holding the previous statement. Only the new SQL text is kept.
    d->releaseAll();
    d->sqlText = sqlText;
    IAttachment *att = d->attachment();
    if (!att) {
        throw SqlError(SqlErrorCategory::Connection, NotConnected,
                       QStringLiteral("The database is not attached"));
    }
    Transaction &t = tr ? *tr : d->db->readTransaction();
    const NamedParams parsed = NamedParams::parse(sqlText);
    // The server gets a length in bytes, so it must be taken from the UTF-8 text: an é counts as
    // 2.
    const QByteArray text = parsed.text.toUtf8();
    fb::Status st;
    fb::Handle<IStatement> stmt(att->prepare(st.get(), static_cast<ITransaction *>(t.handle()),
                                             unsigned(text.size()), text.constData(), 3,
                                             IStatement::PREPARE_PREFETCH_METADATA));
    // Counted before the check, so a prepare that the server refuses is counted too. The prefetch
    // flag asks for the metadata along with this call, so the metadata calls below are not counted
    // separately.
    RoundTrips::count(RoundTripKind::Prepare, sqlText);
    st.check();
    d->stmt = std::move(stmt);
    // stmt is already stored here, so a failure while reading metadata must clear everything, or
    // isPrepared() would be true with layouts half filled.
    try {
        d->hasCursor = (d->stmt->getFlags(st.get()) & IStatement::FLAG_HAS_CURSOR) != 0;
        st.check();
        {
            fb::Handle<IMessageMetadata> inOriginal(d->stmt->getInputMetadata(st.get()));
            st.check();
            MessageLayout original;
            original.read(inOriginal.get(), &d->paramInfos);
            d->inMeta = d->coerceInput(inOriginal.get());
        }
        // The offsets must come from the coerced metadata: a VARCHAR carries a length before its
        // text, so its slots lie differently from those of the original CHAR message.
        d->in.read(d->inMeta.get());
        d->outMeta.reset(d->stmt->getOutputMetadata(st.get()));
        st.check();
        d->out.read(d->outMeta.get(), &d->columnInfos);
    } catch (...) {
        d->releaseAll();
        throw;
    }
    const int params = int(d->in.fields().size());
    d->positionNames = parsed.names;
    // The server's parameter count decides. One parsed name with two parameters gives that name
    // and an empty one; surplus names are cut by the resize below, so positionNames can be indexed
    // like the fields.
    while (d->positionNames.size() < params)
        d->positionNames << QString();
    d->positionNames.resize(params);
    d->inBuf.assign(d->in.length(), 0);
    // At least one byte, so data() points to real storage even when the statement has no output
    // columns.
    d->outBuf.assign(qMax(1u, d->out.length()), 0);
    d->blobParams.assign(size_t(params), QVariant());
    // The buffers were just filled with zeros, and a zero null indicator means that a value is
    // present; this turns every parameter into NULL until it is set.
    clearParams();
}

bool Statement::isPrepared() const
{
    return bool(d->stmt);
}

QString Statement::sqlText() const
{
    return d->sqlText;
}

// A statement that returns a row without a cursor gives false here, although columnCount() is
// above 0.
bool Statement::isSelect() const
{
    return d->hasCursor;
}

int Statement::paramCount() const
{
    return int(d->in.fields().size());
}

// A name used more than once is listed once, in its first spelling: :Id and later :ID give just
// Id. The list is therefore not indexed by parameter position.
QStringList Statement::paramNames() const
{
    QStringList names;
    for (const QString &name : d->positionNames) {
        if (!name.isEmpty() && !names.contains(name, Qt::CaseInsensitive))
            names << name;
    }
    return names;
}

ColumnInfo Statement::paramInfo(int index) const
{
    d->requireParam(index);
    return d->paramInfos[size_t(index)];
}

void Statement::setParam(int index, const QVariant &value)
{
    d->requireParam(index);
    const MessageSlot &slot = d->in.fields()[size_t(index)];
    unsigned char *buf = d->inBuf.data();
    bool null = value.isNull();
    if (!null) {
        // A date, time or timestamp that is not valid has no value to send: it is NULL.
        switch (value.typeId()) {
        case QMetaType::QDate:
            null = !value.toDate().isValid();
            break;
        case QMetaType::QTime:
            null = !value.toTime().isValid();
            break;
        case QMetaType::QDateTime:
            null = !value.toDateTime().isValid();
            break;
        default:
            break;
        }
    }
    if (null) {
        MessageLayout::setNull(buf, slot, true);
        // Drops an earlier blob value, which would otherwise be kept in memory behind the NULL.
        d->blobParams[size_t(index)] = QVariant();
        return;
    }
    if (slot.type == SQL_BLOB) {
        // The converted bytes are not kept; the call is made so that a bad value fails here and
        // not in execute(), which converts the stored value again.
        MessageLayout::blobBytes(slot, value, index); // refuses a value that does not fit
        d->blobParams[size_t(index)] = value;
    } else {
        MessageLayout::encode(buf, slot, value, index);
    }
    // Comes last, so if the conversion throws, the parameter keeps the null state it had.
    MessageLayout::setNull(buf, slot, false);
}

// Sets every position that carries the name, ignoring case, since a name used twice in the SQL
// became two separate ? parameters.
void Statement::setParam(const QString &name, const QVariant &value)
{
    d->requirePrepared();
    bool found = false;
    for (int i = 0; i < d->positionNames.size(); ++i) {
        if (d->positionNames.at(i).compare(name, Qt::CaseInsensitive) == 0) {
            setParam(i, value);
            found = true;
        }
    }
    if (!found) {
        throw SqlError(SqlErrorCategory::Statement, NoSuchParameter,
                       QStringLiteral("The statement has no parameter :%1").arg(name));
    }
}

bool Statement::hasParam(const QString &name) const
{
    return d->positionNames.contains(name, Qt::CaseInsensitive);
}

void Statement::clearParams()
{
    unsigned char *buf = d->inBuf.data();
    for (const MessageSlot &slot : d->in.fields())
        MessageLayout::setNull(buf, slot, true);
    for (QVariant &v : d->blobParams)
        v = QVariant();
}

// Parameters keep their values afterwards, so the statement can be executed again after changing
// just some of them. A cursor left from the last run is closed first.
void Statement::execute(Transaction &tr)
{
    d->requirePrepared();
    d->releaseCursor();
    auto *tra = static_cast<ITransaction *>(tr.handle());
    if (!tra) {
        throw SqlError(SqlErrorCategory::Usage, TransactionNotActive,
                       QStringLiteral("The transaction is not active"));
    }
    IAttachment *att = d->attachment();
    unsigned char *inBuf = d->inBuf.data();
    const std::vector<MessageSlot> &inSlots = d->in.fields();
    for (size_t i = 0; i < inSlots.size(); ++i) {
        const MessageSlot &slot = inSlots[i];
        // Other types were already encoded into inBuf by setParam(), and a NULL blob has no bytes
        // to write.
        if (slot.type != SQL_BLOB || MessageLayout::isNull(inBuf, slot))
            continue;
        // A blob id is used up by the statement that stores it: write a new one each time.
        const QByteArray bytes = MessageLayout::blobBytes(slot, d->blobParams[i], int(i));
        *reinterpret_cast<ISC_QUAD *>(inBuf + slot.offset) = fb::writeBlob(att, tra, bytes);
    }
    // A statement without parameters is given neither input metadata nor an input buffer.
    IMessageMetadata *inMeta = inSlots.empty() ? nullptr : d->inMeta.get();
    const bool hasOutput = !d->out.fields().empty();
    fb::Status st;
    d->execTra = tra;
    // Stays 0 if the call below fails, so rowsAffected() does not ask the server about a failed
    // run; -1 is set only on success.
    d->affected = 0;
    if (d->hasCursor) {
        // Opening the cursor reads no row: rowValid stays false until next() or fetch() succeeds.
        d->rs.reset(d->stmt->openCursor(st.get(), tra, inMeta, inMeta ? inBuf : nullptr,
                                        d->outMeta.get(), 0));
        RoundTrips::count(RoundTripKind::Execute, d->sqlText);
        st.check();
    } else {
        d->stmt->execute(st.get(), tra, inMeta, inMeta ? inBuf : nullptr,
                         hasOutput ? d->outMeta.get() : nullptr,
                         hasOutput ? d->outBuf.data() : nullptr);
        RoundTrips::count(RoundTripKind::Execute, d->sqlText);
        st.check();
        // The output row is already in outBuf, so value() and row() work without next(). Calling
        // next() here would find no cursor and make the row unreadable.
        d->rowValid = hasOutput;
    }
    d->affected = -1;
}

bool Statement::next()
{
    return d->fetchNext();
}

// Appends to rows without clearing it and returns how many were added; fewer than count means that
// the cursor has ended. Each row is decoded at once, because the next fetch overwrites outBuf.
int Statement::fetch(int count, QList<QList<QVariant>> &rows)
{
    int n = 0;
    while (n < count && d->fetchNext()) {
        QList<QVariant> row;
        d->decodeRow(row);
        rows.append(std::move(row));
        ++n;
    }
    return n;
}

bool Statement::isCursorOpen() const
{
    return bool(d->rs);
}

// The statement stays prepared with its parameters, ready for another execute().
void Statement::closeCursor()
{
    d->releaseCursor();
}

int Statement::columnCount() const
{
    return int(d->out.fields().size());
}

ColumnInfo Statement::columnInfo(int index) const
{
    d->requireColumn(index);
    return d->columnInfos[size_t(index)];
}

// With duplicate column names the first one is found; the others can be reached only by index.
int Statement::columnIndex(const QString &name) const
{
    for (size_t i = 0; i < d->columnInfos.size(); ++i) {
        if (d->columnInfos[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return int(i);
    }
    return -1;
}

QVariant Statement::value(int index) const
{
    d->requireColumn(index);
    d->requireRow();
    return d->decode(index);
}

QVariant Statement::value(const QString &name) const
{
    const int index = columnIndex(name);
    if (index < 0) {
        throw SqlError(SqlErrorCategory::Statement, NoSuchColumn,
                       QStringLiteral("The statement has no column %1").arg(name));
    }
    return value(index);
}

bool Statement::isNull(int index) const
{
    d->requireColumn(index);
    d->requireRow();
    // Reads just the null flag, so a blob column can be tested without decoding its content.
    return MessageLayout::isNull(d->outBuf.data(), d->out.fields()[size_t(index)]);
}

QList<QVariant> Statement::row() const
{
    d->requirePrepared();
    d->requireRow();
    QList<QVariant> r;
    d->decodeRow(r);
    return r;
}

// The first call after an execute asks the server and stores the answer, so repeated calls cost no
// further round trip.
qint64 Statement::rowsAffected() const
{
    if (d->affected < 0) {
        d->affected = 0;
        if (d->stmt) {
            fb::Status st;
            const ISC_UINT64 affected = d->stmt->getAffectedRecords(st.get());
            RoundTrips::count(RoundTripKind::Info, d->sqlText);
            // A failed question gives 0 instead of raising, and that 0 is kept until the next
            // execute().
            d->affected = st.failed() ? 0 : qint64(affected);
        }
    }
    return d->affected;
}

// The request goes to the Database, not to this statement's handle; once the Database is destroyed
// the call does nothing.
void Statement::cancel()
{
    if (d->db)
        d->db->cancelOperation();
}

} // namespace sql
