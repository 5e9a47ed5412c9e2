// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The identification dialog: the pupil types the code that names the score file. A registered
// code is accepted, an empty one refused, an unknown one may lead to the registration dialog.
// The score keeper also calls its three operations on a fresh, unshown instance.

#include "ContexteDialogues.h"

#include <QDialog>
#include <QString>
#include <memory>
#include <optional>
#include <scores/store/FichierJournal.h>

namespace Ui {
class CodeEleveForm;
}

class TCodeEleveForm : public QDialog
{
    Q_OBJECT

public:
    // Runs the command-line rule (FormCreate): may take the pupil's code from the last argument.
    explicit TCodeEleveForm(TContexteDialogues contexte, QWidget* parent = nullptr);
    ~TCodeEleveForm() override;

    // Accepts the pupil at once on the first call when the command line named a registered
    // pupil; otherwise asks. On OK hands back the pupil's names as shown on screen.
    int IdentifierEleve(bool premierAppel, QString& nom, QString& prenom, QString& classe);

    // The first of those two ways without the dialog, which then need not be built at all: the
    // command-line rule of the creation step, then, on the first call with a registered pupil,
    // true and the pupil's names.
    static bool AccepterSansDemander(const TContexteDialogues& contexte, bool premierAppel,
                                     QString& nom, QString& prenom, QString& classe);

    // Counts one more recording for the pair and stores `note` as its last score.
    // False when the pupil's file is absent or cannot be written.
    bool EnregistrerResultat(const QString& theme, const QString& programme, int note);
    // The same, then, once the score line is in the pupil's file, `journal`'s line in the pupil's
    // run journal, in one visit of the pupil's files. Only the score line's errors throw.
    TEnregistrementPartie EnregistrerPartie(const QString& theme, const QString& programme,
                                            int note, const TLigneJournal& journal);

    // Shows the pupil's score lines in the scores view, modally.
    void VoirScoresEleve();

    // The code a command-line argument names, or nothing for a configuration file (".CFG").
    static std::optional<QString> CodeDeLArgument(const QString& argument);

    // The box's text: empty positions after the last character dropped, those between
    // characters read as spaces.
    QString TexteCode() const;

public Q_SLOTS:
    void TraiterCode();
    void BitBtnListerClick();

protected:
    bool eventFilter(QObject* objet, QEvent* evenement) override;

private:
    void FormCreate();
    static void LireCodeDeLaLigneDeCommande(const TContexteDialogues& contexte);
    static bool AccepterConnu(const TRegistre& registre, bool premierAppel, QString& nom,
                              QString& prenom, QString& classe);
    static void NommerEleve(const TRegistre& registre, QString& nom, QString& prenom,
                            QString& classe);
    void MaskCodeEleveChange();
    void MettreCode(const QString& code);
    void Inscrire(const QString& code);
    void RevenirAuCode();

    std::unique_ptr<Ui::CodeEleveForm> ui;
    TContexteDialogues m_contexte;
};
