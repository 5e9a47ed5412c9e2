// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The list of the codes present in the scores folder, for the pupil to pick one.

#include "ContexteDialogues.h"

#include <QDialog>
#include <QString>
#include <memory>
#include <optional>

class QLabel;

namespace Ui {
class ListeCodesForm;
}

class TListeCodesForm : public QDialog
{
    Q_OBJECT

public:
    // Fills the list from the scores folder (FormCreate).
    explicit TListeCodesForm(const TContexteDialogues& contexte, QWidget* parent = nullptr);
    ~TListeCodesForm() override;

    // The selected code, without the space that starts each item.
    std::optional<QString> CodeChoisi() const;

public Q_SLOTS:
    // Closes with OK when a code is selected, as a cancel otherwise.
    void BitBtnOKClick();

protected:
    bool eventFilter(QObject* objet, QEvent* evenement) override;

private:
    void FormCreate(const QString& dossierScores);
    void PrendreCodeEnEvidence();
    static void AjusterAuTexte(QLabel* etiquette);

    std::unique_ptr<Ui::ListeCodesForm> ui;
};
