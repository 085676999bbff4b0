#pragma once
// A data-aware push button with caption and picture: carries a record operation kind, enables
// itself from the state of its dataset and, after its own click handlers (and its modal
// result), performs the kind's operation on its data source.

#include "ui/TrDBButtonBinding.h"

#include <QPushButton>
#include <memory>

class TDBrBitBtn : public QPushButton, public TrDBButtonBinding
{
    Q_OBJECT
    Q_PROPERTY(TrDBAction KindAction READ kindAction WRITE setKindAction)
    Q_PROPERTY(QString DataField READ dataField WRITE setDataField)
    Q_PROPERTY(QString ControlDataField READ controlDataField WRITE setControlDataField)
    Q_PROPERTY(QString GlyphResource READ glyphResource WRITE setGlyphResource)
    Q_PROPERTY(int ModalResult READ modalResult WRITE setModalResult)

public:
    explicit TDBrBitBtn(QWidget *parent = nullptr);
    ~TDBrBitBtn() override;

    void setKindAction(TrDBAction kind) { core()->setKind(kind); }
    int modalResult() const { return core()->modalResult(); }
    void setModalResult(int result) { core()->setModalResult(result); }

protected:
    void connectNotify(const QMetaMethod &signal) override;

private:
};
