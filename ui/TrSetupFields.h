#pragma once
// The column setup every data grid owns: which fields the grid shows as columns, in which
// order, with which title, alignment, width, colours and font, how many columns stay fixed,
// whether the whole row is highlighted and how high the rows are. The settings are stored per
// user in the registry, one key per grid and dataset (SettingsKey), applied whenever the grid
// is bound or its dataset opens, and edited in the dialog TrDualListFldDlg.
//
// Stored values (all strings): "FixedCols", "DefaultRowHeight", "RowSelect" ("1"/"0"), and
// one value per visible column, named by its field, in column order (ColumnSettingsValue.h).

#include <QObject>
#include <QPointer>
#include <QString>
#include <memory>

namespace ds {
class DataSource;
class Dataset;
} // namespace ds

class TrDBGrid;
class TrSetupLink;

class TrSetupFields : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString RegKey READ regKey WRITE setRegKey)
    Q_PROPERTY(int ExcludeTag READ excludeTag WRITE setExcludeTag)
    Q_PROPERTY(QString SettingsKey READ settingsKey)
    Q_PROPERTY(bool HasStoredSettings READ hasStoredSettings)
    Q_PROPERTY(bool CustomInEffect READ customInEffect)

public:
    // What EditSetup's dialog ended with.
    enum Outcome
    {
        Cancelled,
        Saved,
        DefaultsRestored
    };

    explicit TrSetupFields(QObject *parent = nullptr);
    ~TrSetupFields() override;

    QString regKey() const { return m_regKey; }
    // Stores the base key and computes SettingsKey; when it changed while the dataset is
    // open, the settings are applied anew.
    void setRegKey(const QString &key);
    ds::DataSource *dataSource() const;
    void setDataSource(ds::DataSource *source);
    TrDBGrid *dbGrid() const { return m_grid; }
    void setDBGrid(TrDBGrid *grid) { m_grid = grid; }
    // Fields with this tag are never offered as columns (default 1).
    int excludeTag() const { return m_excludeTag; }
    void setExcludeTag(int tag) { m_excludeTag = tag; }

    // RegKey, "\" (unless it ends with "\" or ":"), the grid's name, and ";" with the
    // dataset's name when one is bound; empty without RegKey.
    QString settingsKey() const { return m_settingsKey; }
    bool hasStoredSettings() const { return m_hasStored; }
    bool customInEffect() const { return m_customInEffect; }

    // Reads the stored settings and applies them to the grid.
    void loadSetup();
    // Runs the dialog and stores, resets or discards the settings; nothing unless the grid's
    // dataset is open.
    Outcome editSetup();

private:
    friend class TrSetupLink;
    void computeSettingsKey();
    void datasetOpened();
    void saveSettings(int fixedCols);
    ds::Dataset *dataset() const;

    QString m_regKey;
    QString m_settingsKey;
    QPointer<TrDBGrid> m_grid;
    int m_excludeTag = 1;
    bool m_hasStored = false;
    bool m_customInEffect = false;
    std::unique_ptr<TrSetupLink> m_link;
};
