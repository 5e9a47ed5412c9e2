// SPDX-License-Identifier: GPL-3.0-or-later
#include "DialogueCartes.h"

#include "ui_DialogueCartes.h"

#include <QDir>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <commun/RapportErreur.h>
#include <scores/store/CheminAffichable.h>

// Offers a sorted set of pupil cards as a PDF file or on paper. The list is fixed when the dialog
// is built, and the preview, the PDF and the print all use it, so they show the same cards in the
// same order. Both actions ask a question through m_questions and then write. The dialog closes as
// accepted only when the writing succeeds.
TDialogueCartes::TDialogueCartes(QList<TCarteEleve> cartes, TQuestions questions, QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::DialogueCartes>()),
      m_cartes(TrierCartes(std::move(cartes))), m_questions(std::move(questions))
{
    ui->setupUi(this);
    // Rounds up, so a part-filled page counts: at ten a page, 21 cards give (21 + 9) / 10 = 3, and
    // no cards give 0. The class list sheet is not in this number.
    const int pages = int((m_cartes.size() + cartesParPage - 1) / cartesParPage);
    ui->LabelCartes->setText(
        QStringLiteral("%1 carte(s) à découper, dix par page A4 (%2 page(s)), puis la liste des "
                       "codes de la classe pour l'enseignant.")
            .arg(m_cartes.size())
            .arg(pages));
    for (const TCarteEleve& carte : m_cartes)
        ui->ListeCartes->addItem(QStringLiteral("%1 %2 (%3) : %4")
                                     .arg(carte.prenom, carte.nom, carte.classe, carte.code));
    const bool rien = m_cartes.isEmpty();
    ui->BoutonPdf->setEnabled(!rien);
    ui->BoutonImprimer->setEnabled(!rien);
    connect(ui->BoutonPdf, &QPushButton::clicked, this,
            EnSurete(this, &TDialogueCartes::enregistrerPdf));
    connect(ui->BoutonImprimer, &QPushButton::clicked, this,
            EnSurete(this, &TDialogueCartes::imprimer));
    connect(ui->BoutonFermer, &QPushButton::clicked, this, &QDialog::reject);
}

TDialogueCartes::~TDialogueCartes() = default;

void TDialogueCartes::enregistrerPdf()
{
    const QString chemin = m_questions.choisirPdf(this);
    // An empty path means the question was cancelled, and the dialog stays open for another
    // choice.
    if (chemin.isEmpty())
        return;
    if (!EcrireCartesPdf(chemin, m_cartes)) {
        m_questions.informer(
            this, QStringLiteral("Impossible d'écrire « %1 ».").arg(CheminAffichable(chemin)));
        return;
    }
    accept();
}

void TDialogueCartes::imprimer()
{
    QPrinter imprimante(QPrinter::HighResolution);
    // The page is set up before the question, so the set-up starts from upright A4.
    imprimante.setPageLayout(
        QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()));
    // Positions are then measured from the corner of the sheet, not from the printer's own
    // margins.
    imprimante.setFullPage(true);
    if (!m_questions.choisirImprimante(this, imprimante))
        return;
    if (!DessinerCartes(imprimante, m_cartes)) {
        // The dialog stays open after the message, so another printer or the PDF can be tried.
        m_questions.informer(this, QStringLiteral("L'imprimante n'a pas pu être utilisée."));
        return;
    }
    accept();
}
