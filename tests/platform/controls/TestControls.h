#pragma once
// The tests of the controls, one class over several files: showing and writing
// (tst_controls.cpp), browsing, editing and the dialog's keys (tst_controls_editing.cpp), the
// lists (tst_controls_lists.cpp), spin edit, popups and the edits not bound to data
// (tst_controls_popups.cpp), a round trip through a database table
// (tst_controls_database.cpp).

#include <QObject>

class TestControls : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void shouldShowFieldValueWithAndWithoutFocus_data();
    void shouldShowFieldValueWithAndWithoutFocus();
    void shouldFormatNumbersByDisplayFormat_data();
    void shouldFormatNumbersByDisplayFormat();
    void shouldShowZeroAsZeroUnlessZeroEmpty();
    void shouldWriteTypedValue_data();
    void shouldWriteTypedValue();
    void shouldMakeFieldNullWhenEmptied_data();
    void shouldMakeFieldNullWhenEmptied();
    void shouldRefuseBadInputKeepingText_data();
    void shouldRefuseBadInputKeepingText();
    void shouldStayReadOnlyWhileBrowsingWithoutAutoEdit_data();
    void shouldStayReadOnlyWhileBrowsingWithoutAutoEdit();
    void shouldStartEditingOnInputWithAutoEdit_data();
    void shouldStartEditingOnInputWithAutoEdit();
    void shouldFollowScrollAndFieldChanges_data();
    void shouldFollowScrollAndFieldChanges();
    void shouldShowLookedUpTextAndSetKey();
    void shouldSetKeyThroughLookupField();
    void shouldListFilteredDatasetWithoutMovingIt();
    void shouldOfferSeveralColumnsAndHoldKeyWithoutData();
    void shouldStoreCheckBoxValues_data();
    void shouldStoreCheckBoxValues();
    void shouldChooseRadioValue();
    void shouldChooseListItemValue();
    void shouldStepSpinWithinRange_data();
    void shouldStepSpinWithinRange();
    void shouldComputeLikePocketCalculator_data();
    void shouldComputeLikePocketCalculator();
    void shouldCalculateInPopup();
    void shouldPickDateInCalendar();
    void shouldLeaveEnterAndEscapeToDialog_data();
    void shouldLeaveEnterAndEscapeToDialog();
    void shouldReachEveryControlByTab();
    void shouldFocusControlOfEmptyRequiredField();
    void shouldLetDerivedEditReworkText();
    void shouldKeepMemoWithinFieldSize();
    void shouldShowTextAsPlainText();
    void shouldCheckInputOfEditsNotBoundToData_data();
    void shouldCheckInputOfEditsNotBoundToData();
    void shouldRoundTripThroughDatabaseTable();
};
