// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The scores view: every score line of the identified pupil's file, in file order, one 18-pixel
// row per line in five columns (number, theme, program, recordings, last score). It only reads.

#include "ContexteDialogues.h"

#include <QDialog>
#include <QStringList>
#include <memory>

class QTextEdit;

namespace Ui {
class ScoresEleveForm;
}

class TScoresEleveForm : public QDialog
{
    Q_OBJECT

public:
    static constexpr int hauteurLigne = 18;

    explicit TScoresEleveForm(const TContexteDialogues& contexte, QWidget* parent = nullptr);
    ~TScoresEleveForm() override;

    // Fills the view from the pupil's file, then shows it modally. A damaged file throws
    // ErreurFichier before anything is shown.
    int exec() override;

    // The height of the scrolled table: 18 pixels per row once filled.
    int PlageDefilement() const;

public Q_SLOTS:
    void BitBtnOkClick();

private:
    void FormShow();
    void remplirColonne(QTextEdit* colonne, const QStringList& lignes, int hauteur);
    void signalerLignesNonLues(int lues);

    std::unique_ptr<Ui::ScoresEleveForm> ui;
    const TRegistre& m_registre;
};
