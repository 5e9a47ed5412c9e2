// SPDX-License-Identifier: GPL-3.0-or-later
#include "DialogueClasse.h"

#include "ui_DialogueClasse.h"

#include <QSet>
#include <algorithm>
#include <bilan/model/FormatBilan.h>
#include <commun/RapportErreur.h>

namespace {
// Asks for a class and its new name, then renames it for the pupils who have it. The constructor
// fills the list from the pupils it is given and lets classeChoisie() propose a name; renommer()
// checks the entry, asks for confirmation and hands the writing to RenommerClasse(). Accepting the
// dialog tells the caller to read the folder again; rejecting it means that nothing was written.
const QString TitreClasse = QStringLiteral("Renommer une classe");
} // namespace

TDialogueClasse::TDialogueClasse(const QString& dossier, QList<TEleveIdentifie> eleves,
                                 const QString& classe, TFonctionMessage message, QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::DialogueClasse>()), m_dossier(dossier),
      m_eleves(std::move(eleves)), m_message(std::move(message))
{
    ui->setupUi(this);
    QSet<QString> vues;
    QStringList classes;
    // Spellings are compared exactly and listed once: pupils in «cm1», «CM1» and «cm1» give two
    // entries.
    for (const TEleveIdentifie& eleve : m_eleves)
        if (!vues.contains(eleve.identite.classe)) {
            vues.insert(eleve.identite.classe);
            classes << eleve.identite.classe;
        }
    std::sort(classes.begin(), classes.end(),
              [](const QString& a, const QString& b) { return ComparerNoms(a, b) < 0; });
    ui->ComboAncienne->addItems(classes);
    // indexOf() gives -1 for a class that no pupil has; the first entry is then chosen.
    ui->ComboAncienne->setCurrentIndex(int(std::max<qsizetype>(0, classes.indexOf(classe))));
    connect(ui->ComboAncienne, &QComboBox::currentIndexChanged, this,
            EnSurete(this, &TDialogueClasse::classeChoisie));
    connect(ui->BoutonRenommer, &QPushButton::clicked, this,
            EnSurete(this, &TDialogueClasse::renommer));
    connect(ui->BoutonAnnuler, &QPushButton::clicked, this, &QDialog::reject);
    // The index was set before the connection was made, so the first proposal has to be asked for
    // here.
    classeChoisie();
}

TDialogueClasse::~TDialogueClasse() = default;

void TDialogueClasse::classeChoisie()
{
    const QString ancienne = ui->ComboAncienne->currentText();
    ui->EditNouvelle->setText(ancienne.toUpper());
    ui->LabelEleves->setText(QStringLiteral("%1 élève(s) dans la classe « %2 ».")
                                 .arg(ElevesDeLaClasse(m_eleves, ancienne).size())
                                 .arg(ancienne));
}

void TDialogueClasse::renommer()
{
    const QString ancienne = ui->ComboAncienne->currentText();
    const QString nouvelle = ui->EditNouvelle->text();
    if (nouvelle.trimmed().isEmpty()) {
        ui->LabelEleves->setText(QStringLiteral("Il faut donner le nouveau nom de la classe."));
        return;
    }
    const QList<TEleveIdentifie> dans = ElevesDeLaClasse(m_eleves, ancienne);
    // Nothing to write: rejecting spares the caller a new reading of the folder.
    if (nouvelle == ancienne || dans.isEmpty()) {
        reject();
        return;
    }
    if (m_message(this, {TexteConfirmationClasse(ancienne, nouvelle, dans), TitreClasse,
                         QMessageBox::Question, QMessageBox::Yes | QMessageBox::No}) !=
        QMessageBox::Yes)
        return;
    // The pupils returned are those whose files were left alone.
    const QList<TEleveIdentifie> laisses = RenommerClasse(m_dossier, dans, ancienne, nouvelle);
    if (!laisses.isEmpty()) {
        QStringList noms;
        for (const TEleveIdentifie& eleve : laisses)
            noms << QStringLiteral("%1 %2 (%3)")
                        .arg(eleve.identite.prenom, eleve.identite.nom, eleve.code);
        m_message(this, {QStringLiteral("Ces fiches ont changé entre-temps ou n'existent plus ; "
                                        "elles ne sont pas renommées :\n%1")
                             .arg(noms.join(QStringLiteral(", "))),
                         TitreClasse, QMessageBox::Warning});
    }
    // Accepted even when pupils were left out, so that the caller reads the folder again and shows
    // what it now holds.
    accept();
}
