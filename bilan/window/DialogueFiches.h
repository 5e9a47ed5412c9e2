// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The teacher's choices for a print run of worksheets: level, mode, questions per sheet, an
// optional seed, for whom, and where the answer keys go.

#include <QDialog>
#include <memory>
#include <optional>

namespace Ui {
class DialogueFiches;
}

struct TChoixFiches
{
    enum class TPour
    {
        Affiches,
        Selection,
        SansNom
    };

    int niveau = 1;
    bool lecture = false;
    int questions = 8;
    // Nothing: a seed drawn at random.
    std::optional<quint32> graine;
    TPour pour = TPour::Affiches;
    bool corrigesALaFin = false;
};

class TDialogueFiches : public QDialog
{
    Q_OBJECT

public:
    // `affiches`: how many pupils are shown; `selection`: whether one is selected.
    TDialogueFiches(int affiches, bool selection, QWidget* parent = nullptr);
    ~TDialogueFiches() override;

    TChoixFiches choix() const;

private:
    std::unique_ptr<Ui::DialogueFiches> ui;
};
