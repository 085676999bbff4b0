#pragma once
// The label report: the labels of a label style laid out in columns on A4 pages, each label
// its header text at the top, its barcode in the middle and its footer text at the bottom,
// followed by the gap between label rows. Exists for one print only.

#include "labels/LabelEntry.h"
#include "labels/LabelStyle.h"
#include "labels/RefusedLabelCode.h"
#include "platform/barcode/BarcodeStyle.h"
#include "platform/barcode/EncodedSymbol.h"
#include "platform/barcode/Symbology.h"
#include "platform/dataset/MemTable.h"
#include "platform/report/ReportForm.h"

#include <QList>
#include <QRectF>
#include <memory>

class QPaintDevice;

namespace report {
class PreparedReport;
}

class TQRLabelForm
{
public:
    explicit TQRLabelForm(const LabelStyle &style);
    ~TQRLabelForm();

    const LabelStyle &style() const { return m_style; }
    barcode::Symbology symbology() const;
    barcode::BarcodeStyle barcodeStyle() const;

    // Adds the entry to the band's list as many times as copies (none for copies below 1).
    void addLabel(const LabelEntry &entry, int copies = 1);
    void clearLabels();
    const QList<LabelEntry> &labels() const { return m_labels; }
    // The codes of the list that the symbology cannot carry or whose symbol is wider than a
    // label, each once, in list order; their labels show the code in a crossed frame.
    QList<RefusedLabelCode> refusedCodes() const;

    // The parts of a label, in millimetres from its top left corner.
    double labelWidthMm() const;
    QRectF headerRectMm() const;
    QRectF barcodeRectMm() const;
    QRectF footerRectMm() const;

    // The report FormQRBarCodes over the list; printed when empty too.
    report::ReportForm form() const;
    // Lays every label out now; errors of the layout are raised.
    std::shared_ptr<report::PreparedReport> prepare();

    // The barcode's settings for an area heightMm high: the bars shortened so that the digits
    // under them still show, or, where that would leave the bars less than half the area, the
    // bars the area's height without the digits. Unchanged when the symbol fits.
    static barcode::BarcodeStyle fittedStyle(const barcode::EncodedSymbol &symbol,
                                             const barcode::BarcodeStyle &style, double heightMm,
                                             const QPaintDevice &device);

    // The height of a text of so many lines in the font: per line the font's height in screen
    // pixels and one pixel more, in millimetres.
    static double textHeightMm(const QString &text, const QFont &font);

private:
    LabelStyle m_style;
    QList<LabelEntry> m_labels;
    ds::MemTable m_entries; // the band's list, one row a label
};
