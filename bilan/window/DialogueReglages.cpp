// SPDX-License-Identifier: GPL-3.0-or-later
#include "DialogueReglages.h"

#include "ui_DialogueReglages.h"

#include <commun/RapportErreur.h>
#include <scores/store/CheminAffichable.h>
#include <scores/store/ErreurFichier.h>
#include <scores/store/ReglagesCartilo.h>

namespace {
// Shows the class's options for Cartilo and writes them back. The constructor reads the class file
// and fills the widgets, with a notice when the file is ignored; saisie() turns the widgets into
// values again, and enregistrer() writes those and closes the dialog if the writing succeeds.
const QString TitreReglages = QStringLiteral("Réglages de la classe");
} // namespace

TDialogueReglages::TDialogueReglages(const QString& dossier, TFonctionMessage message,
                                     QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::DialogueReglages>()), m_dossier(dossier),
      m_message(std::move(message))
{
    ui->setupUi(this);
    const TLectureReglagesClasse lecture = LireReglagesClasse(dossier);
    // What the class file leaves unset shows at Cartilo's own defaults.
    const TReglagesCartilo defaut;
    const TValeursCartilo& lues = lecture.valeurs;
    ui->CaseCoach->setChecked(lues.coaching.value_or(defaut.coaching));
    // Levels count from 1 and the list from 0: level 3 is entry 2. saisie() adds the 1 back.
    ui->ComboNiveau->setCurrentIndex(lues.niveau.value_or(defaut.niveau) - 1);
    (lues.lecture.value_or(defaut.lecture) ? ui->RadioLire : ui->RadioMarquer)->setChecked(true);
    if (lecture.etat == TEtatReglagesClasse::Ignore) {
        ui->LabelAvis->setText(
            QStringLiteral("Le fichier des réglages de la classe « %1 » est ignoré : %2. Cartilo "
                           "prend les réglages par défaut ; « Enregistrer » le remplace.")
                .arg(CheminAffichable(CheminReglagesClasse(dossier)), lecture.raison));
        ui->LabelAvis->setStyleSheet(QStringLiteral("color: #a00000;"));
    } else {
        ui->LabelAvis->hide();
    }
    connect(ui->BoutonEnregistrer, &QPushButton::clicked, this,
            EnSurete(this, &TDialogueReglages::enregistrer));
    connect(ui->BoutonAnnuler, &QPushButton::clicked, this, &QDialog::reject);
}

TDialogueReglages::~TDialogueReglages() = default;

// The three values are set whatever the file held, so saving also writes the defaults shown for
// options it left unset.
TValeursCartilo TDialogueReglages::saisie() const
{
    TValeursCartilo valeurs;
    valeurs.coaching = ui->CaseCoach->isChecked();
    valeurs.niveau = ui->ComboNiveau->currentIndex() + 1;
    valeurs.lecture = ui->RadioLire->isChecked();
    return valeurs;
}

QString TDialogueReglages::avis() const
{
    // isHidden() tells whether the label itself was hidden. isVisible() would also be false while
    // the dialog is not yet on screen, and the notice would be lost.
    return ui->LabelAvis->isHidden() ? QString() : ui->LabelAvis->text();
}

void TDialogueReglages::enregistrer()
{
    // Only a file error is handled here; any other exception goes on to the EnSurete() wrapper of
    // the button's connection.
    try {
        EcrireReglagesClasse(m_dossier, saisie());
    } catch (const ErreurFichier& erreur) {
        // The dialog stays open: the teacher may try again or cancel.
        m_message(this, {erreur.Message(), TitreReglages, QMessageBox::Warning});
        return;
    }
    accept();
}
