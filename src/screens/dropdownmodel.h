#pragma once

#include <QAbstractListModel>
#include <QString>

#include <functional>

// The rows of a drop-down, each made into the text it shows only when it is shown: the setup screen's
// four drop-downs all use it, over the roster's listed names (a million rows cost no texts until a row
// is drawn) or over a fixed list of texts. Qt::UserRole gives the row's full text where it is shown
// shortened.
class DropDownModel : public QAbstractListModel {
    Q_OBJECT
public:
    using Text = std::function<QString(int row)>;

    // rows rows; shown(row) is what the row shows, full(row) its whole text (shown when there is none).
    DropDownModel(int rows, Text shown, Text full, QObject* parent);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

private:
    int rows;
    Text shown;
    Text full;
};
