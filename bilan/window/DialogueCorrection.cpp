// SPDX-License-Identifier: GPL-3.0-or-later
#include "DialogueCorrection.h"

#include "ui_DialogueCorrection.h"

#include <commun/RapportErreur.h>

namespace {
// Lets the teacher correct the identity of one pupil, whose code stays the same. corriger() takes
// the three texts from saisie(), has them checked, asks for confirmation, then calls
// CorrigerEleve(). The identity shown at the start goes along as m_avant, so that a file changed
// in the meantime is reported and not corrected.
const QString TitreCorrection = QStringLiteral("Corriger la fiche d'un élève");
} // namespace

TDialogueCorrection::TDialogueCorrection(const QString& dossier, const QString& code,
                                         const TIdentiteEleve& avant, TFonctionMessage message,
                                         QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::DialogueCorrection>()), m_dossier(dossier),
      m_code(code), m_avant(avant), m_message(std::move(message))
{
    ui->setupUi(this);
    ui->LabelEleve->setText(
        QStringLiteral("Élève au code %1 : %2. Ses résultats et son journal restent les siens.")
            .arg(code, TexteIdentite(avant)));
    ui->EditNom->setText(avant.nom);
    ui->EditPrenom->setText(avant.prenom);
    ui->EditClasse->setText(avant.classe);
    connect(ui->BoutonCorriger, &QPushButton::clicked, this,
            EnSurete(this, &TDialogueCorrection::corriger));
    connect(ui->BoutonAnnuler, &QPushButton::clicked, this, &QDialog::reject);
}

// Defined here, where Ui::DialogueCorrection is complete: the header only declares it, and
// unique_ptr needs the full type to delete it.
TDialogueCorrection::~TDialogueCorrection() = default;

TIdentiteEleve TDialogueCorrection::saisie() const
{
    return {ui->EditNom->text(), ui->EditPrenom->text(), ui->EditClasse->text()};
}

void TDialogueCorrection::corriger()
{
    const TIdentiteEleve apres = saisie();
    // A refused entry leaves the dialog open with the reason shown, so that the texts can be put
    // right.
    if (const QString refus = RefusIdentite(apres); !refus.isEmpty()) {
        ui->LabelRefus->setText(refus);
        return;
    }
    // The same three texts as at the start: closing as rejected writes nothing.
    if (apres == m_avant) {
        reject();
        return;
    }
    const auto reponse =
        m_message(this, {TexteConfirmationCorrection(m_code, m_avant, apres), TitreCorrection,
                         QMessageBox::Question, QMessageBox::Yes | QMessageBox::No});
    if (reponse != QMessageBox::Yes)
        return;
    QString echec;
    // Only Faite accepts; the other outcomes pick a text that still holds %1, filled with the code
    // below.
    switch (CorrigerEleve(m_dossier, m_code, m_avant, apres)) {
    case TCorrection::Faite:
        accept();
        return;
    case TCorrection::Absente:
        echec = QStringLiteral("La fiche de l'élève au code %1 n'existe plus.");
        break;
    case TCorrection::ChangeeEntreTemps:
        echec = QStringLiteral(
            "La fiche de l'élève au code %1 a changé entre-temps : elle n'est pas corrigée.");
        break;
    }
    m_message(this, {echec.arg(m_code), TitreCorrection, QMessageBox::Warning});
    reject();
}
