/*
 * Runs one search per showing of the dialog and keeps its outcome for the caller to read after
 * closing. Setters fill the field list, history and text before showing. The button, or a timer
 * when continuing, enters FindBtnClick, which checks the input, picks the field and calls search.
 * String fields go to the dataset's own locate, others are walked record by record with matches.
 * The walk pumps events so that reject can raise m_cancelAsked, while m_running keeps a second
 * search from starting inside the first.
 */
#include "ui/TrCommonFindDlg.h"
#include "platform/errors/ErrorBoundary.h"

#include "platform/dataset/Dataset.h"
#include "platform/dataset/Field.h"
#include "platform/errors/EAnyError.h"
#include "platform/help/Help.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {

constexpr int kHelpContext = 10500;

const QString kFindTitle = QStringLiteral("Ошибка поиска:");

// Fields whose values the server compares as the text the user sees.
bool searchedOnServer(const ds::Field *field)
{
    return field->type() == ds::FieldType::String;
}

} // namespace

TrCommonFindDlg::TrCommonFindDlg(ds::Dataset *dataset, QWidget *parent)
    : QDialog(parent), m_dataset(dataset)
{
    setObjectName(QStringLiteral("rCommonFindDlg"));
    setWindowTitle(QStringLiteral("Поиск"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    help::SetHelpFile(this, QStringLiteral("DERIVO.HLP"));
    help::SetHelpContext(this, kHelpContext);

    Criteria = new QGroupBox(QStringLiteral(" Критерии поиска "), this);
    Criteria->setObjectName(QStringLiteral("Criteria"));
    FieldBox = new QComboBox(Criteria);
    FieldBox->setObjectName(QStringLiteral("FieldBox"));
    FieldBox->setEditable(false);
    ValueBox = new QComboBox(Criteria);
    ValueBox->setObjectName(QStringLiteral("ValueBox"));
    ValueBox->setEditable(true);
    // ValueBoxExit alone maintains the list, so the combo must not add entries by itself on Enter.
    ValueBox->setInsertPolicy(QComboBox::NoInsert);
    ValueBox->setDuplicatesEnabled(false);
    CaseSens = new QCheckBox(QStringLiteral("&Без учета регистра"), Criteria);
    CaseSens->setObjectName(QStringLiteral("CaseSens"));
    CaseSens->setChecked(true);
    FindAtEntry = new QCheckBox(QStringLiteral("&По вхождению"), Criteria);
    FindAtEntry->setObjectName(QStringLiteral("FindAtEntry"));

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("&Где:"), FieldBox);
    form->addRow(QStringLiteral("&Что:"), ValueBox);
    auto *criteria = new QVBoxLayout(Criteria);
    criteria->addLayout(form);
    criteria->addWidget(CaseSens);
    criteria->addWidget(FindAtEntry);

    FindBtn = new QPushButton(QStringLiteral("Найти"), this);
    FindBtn->setObjectName(QStringLiteral("FindBtn"));
    FindBtn->setDefault(true);
    FindBtn->setEnabled(false);
    CancelBtn = new QPushButton(QStringLiteral("Отмена"), this);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    HelpBtn = new QPushButton(QStringLiteral("Справка"), this);
    HelpBtn->setObjectName(QStringLiteral("HelpBtn"));
    Animate = new QProgressBar(this);
    Animate->setObjectName(QStringLiteral("Animate"));
    // A zero range makes the bar a busy indicator, since the number of records to visit is not
    // known.
    Animate->setRange(0, 0);
    Animate->setTextVisible(false);
    Animate->setMaximumHeight(8);
    Animate->hide();

    auto *buttons = new QVBoxLayout;
    buttons->addWidget(FindBtn);
    buttons->addWidget(CancelBtn);
    buttons->addWidget(HelpBtn);
    buttons->addStretch(1);
    auto *top = new QHBoxLayout;
    top->addWidget(Criteria, 1);
    top->addLayout(buttons);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(Animate);

    connect(FieldBox, &QComboBox::currentTextChanged, this, &TrCommonFindDlg::updateFindButton);
    connect(ValueBox, &QComboBox::editTextChanged, this, &TrCommonFindDlg::updateFindButton);
    // Fires on Enter as well as on loss of focus, so the text is normalised before it is used.
    connect(ValueBox->lineEdit(), &QLineEdit::editingFinished, this,
            &TrCommonFindDlg::ValueBoxExit);
    // A button's effect ends in the application's error handler (through notify) when it
    // raises; the dialog stays open.
    connect(FindBtn, &QPushButton::clicked, this, &TrCommonFindDlg::FindBtnClick);
    connect(CancelBtn, &QPushButton::clicked, this, &TrCommonFindDlg::reject);
    connect(HelpBtn, &QPushButton::clicked, this,
            GuardedSlot([] { help::ShowHelpContext(QStringLiteral("DERIVO.HLP"), kHelpContext); }));
}

void TrCommonFindDlg::setFields(const QList<QPair<QString, ds::Field *>> &fields,
                                const QString &lastField)
{
    // FieldBox and m_fields are filled in step: a caption's index in the box is its field's index
    // in the list. Captions need to differ, because FindBtnClick goes back from caption to index
    // by the first exact match.
    FieldBox->clear();
    m_fields.clear();
    for (const auto &[caption, field] : fields) {
        FieldBox->addItem(caption);
        m_fields << field;
    }
    const int last = FieldBox->findText(lastField, Qt::MatchExactly);
    // An unknown last caption falls back to the first field; an empty list leaves nothing chosen
    // and the find button off.
    FieldBox->setCurrentIndex(last >= 0 ? last : (fields.isEmpty() ? -1 : 0));
    updateFindButton();
}

void TrCommonFindDlg::setMaxBufferItems(int items)
{
    // A negative limit is ignored. With the limit at zero or above, a history larger than it
    // cannot be empty, which removeLast in ValueBoxExit relies on.
    if (items >= 0)
        m_maxBufferItems = items;
}

void TrCommonFindDlg::setHistory(const QStringList &history)
{
    m_history = history;
    // Clearing an editable combo also wipes its edit text, so what was typed is saved first and
    // put back.
    const QString text = ValueBox->currentText();
    ValueBox->clear();
    ValueBox->addItems(m_history);
    ValueBox->setEditText(text);
}

void TrCommonFindDlg::setText(const QString &text)
{
    ValueBox->setEditText(text);
    updateFindButton();
}

void TrCommonFindDlg::setContinuing(bool continuing)
{
    // Disabling the group stops the user changing the criteria, but search and matches still read
    // them from these same controls.
    m_continuing = continuing;
    Criteria->setEnabled(!continuing);
}

QString TrCommonFindDlg::fieldCaption() const
{
    return FieldBox->currentText().trimmed();
}

QString TrCommonFindDlg::text() const
{
    return ValueBox->currentText().trimmed();
}

void TrCommonFindDlg::updateFindButton()
{
    FindBtn->setEnabled(!FieldBox->currentText().trimmed().isEmpty() &&
                        !ValueBox->currentText().trimmed().isEmpty());
}

void TrCommonFindDlg::ValueBoxExit()
{
    const QString text = ValueBox->currentText().trimmed();
    if (text != ValueBox->currentText())
        ValueBox->setEditText(text);
    // A text already in the history keeps its place: with "a", "b" stored, entering "b" changes
    // nothing, while " c " is trimmed and gives "c", "a", "b".
    if (!text.isEmpty() && !m_history.contains(text)) {
        if (m_history.size() > m_maxBufferItems)
            m_history.removeLast();
        m_history.prepend(text);
        // Signals stay blocked while the list is rebuilt, so the passing empty text does not
        // switch the find button off; the button's state is therefore set by hand at the end.
        ValueBox->blockSignals(true);
        ValueBox->clear();
        ValueBox->addItems(m_history);
        ValueBox->setEditText(text);
        ValueBox->blockSignals(false);
    }
    FindBtn->setEnabled(!text.isEmpty() && !FieldBox->currentText().trimmed().isEmpty());
}

void TrCommonFindDlg::FindBtnClick()
{
    // The walk processes user events, so another click or Enter can arrive here while a search is
    // under way.
    if (m_running)
        return;
    // Called directly as well, so that the search uses trimmed text and the history holds it
    // however the search was started.
    ValueBoxExit();
    const QString sought = text();
    if (sought.isEmpty())
        throw EAnyError(kFindTitle, QString(), QStringLiteral("Нет строки для поиска."));
    const int index = FieldBox->findText(FieldBox->currentText(), Qt::MatchExactly);
    // Both checks throw before any running state is set, so the dialog stays open and ready for
    // another try.
    ds::Field *field = index >= 0 ? m_fields.value(index) : nullptr;
    if (!field)
        throw EAnyError(kFindTitle, QString(),
                        QStringLiteral("Не найдено поле \"%1\".").arg(FieldBox->currentText()));
    showAnimation(true);
    m_running = true;
    m_cancelAsked = false;
    // The destructor resets the flag and hides the bar on every way out, exceptions included;
    // otherwise reject would go on treating the dialog as busy and never close it.
    struct Running
    {
        TrCommonFindDlg *dlg;
        ~Running()
        {
            dlg->m_running = false;
            dlg->showAnimation(false);
        }
    } running{this};
    bool found = false;
    try {
        found = search(field, sought);
    } catch (const std::exception &) {
        // The walk cannot go on: the finder reports the error once the dialog has gone.
        m_failure = std::current_exception();
        m_result = FindResult::Cancelled;
        done(QDialog::Rejected);
        return;
    }
    // A cancel request wins over a match, so the caller does not take a stopped search for a
    // finished one.
    m_result =
        m_cancelAsked ? FindResult::Cancelled : (found ? FindResult::Found : FindResult::NotFound);
    done(m_result == FindResult::Cancelled ? QDialog::Rejected : QDialog::Accepted);
}

bool TrCommonFindDlg::search(ds::Field *field, const QString &sought)
{
    ds::LocateOptions options;
    options.caseInsensitive = CaseSens->isChecked();
    options.substring = FindAtEntry->isChecked();
    // Without the substring option the text must match from the start of the value, the same rule
    // that matches applies with startsWith.
    options.partialKey = !options.substring;
    ds::Dataset &data = *m_dataset;
    if (searchedOnServer(field)) {
        // The server finds the row (by an index where the column has one) and the dataset
        // reads the rows around it only.
        if (!m_continuing)
            return data.locate(field->name(), QVariant(sought), options);
        return data.locateFrom(field->name(), {QVariant(sought)}, options, m_afterCurrent);
    }
    // Other fields are compared as the user sees them, record by record.
    if (!m_continuing)
        data.first();
    else if (m_afterCurrent)
        data.next();
    if (data.eof())
        return false;
    while (!data.eof() && !matches(field, sought) && !m_cancelAsked) {
        // Lets the cancel button work and the bar move between records. The flag is tested again
        // straight after, so a cancelled walk stops on the record just compared instead of moving
        // on.
        QApplication::processEvents();
        if (m_cancelAsked)
            break;
        data.next();
    }
    // The loop ends on a match, the end of data or a cancel; testing again tells these apart, at
    // the cost of comparing the found record twice.
    return !m_cancelAsked && !data.eof() && matches(field, sought);
}

bool TrCommonFindDlg::matches(ds::Field *field, const QString &sought) const
{
    QString have = field->displayText();
    QString want = sought;
    // Both sides are upper-cased by the default locale. With CaseSens ticked "мол" finds "Молоко";
    // "локо" finds it only when FindAtEntry is ticked too.
    if (CaseSens->isChecked()) {
        have = QLocale().toUpper(have);
        want = QLocale().toUpper(want);
    }
    return FindAtEntry->isChecked() ? have.contains(want) : have.startsWith(want);
}

void TrCommonFindDlg::showAnimation(bool on)
{
    Animate->setVisible(on);
    // Paints the bar before a dataset call that may block. User input is held back because
    // m_running is not yet set at this point, and a second click would start another search.
    if (on)
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void TrCommonFindDlg::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The zero timer lets the dialog appear before the search occupies the thread. The conditions
    // are tested again when it fires, since the dialog may have been closed or a search started
    // meanwhile.
    if (m_continuing && m_result == FindResult::None)
        QTimer::singleShot(0, this, [this] {
            if (!isVisible() || m_result != FindResult::None || m_running)
                return;
            // Unlike a button click, an input error here also closes the dialog: the criteria are
            // disabled, so the user could not correct them. The error is kept for failure().
            try {
                FindBtnClick();
            } catch (const std::exception &) {
                m_failure = std::current_exception();
                m_result = FindResult::Cancelled;
                done(QDialog::Rejected);
            }
        });
}

void TrCommonFindDlg::changeEvent(QEvent *event)
{
    // Losing activation hides the bar only; a search in progress goes on.
    if (event->type() == QEvent::ActivationChange && !isActiveWindow())
        Animate->hide();
    QDialog::changeEvent(event);
}

void TrCommonFindDlg::reject()
{
    // The cancel button, Escape and the window's close button all come here. During a search the
    // request is only noted, and FindBtnClick closes the dialog once the walk has unwound.
    if (m_running) {
        m_cancelAsked = true;
        return;
    }
    m_result = FindResult::Cancelled;
    QDialog::reject();
}
