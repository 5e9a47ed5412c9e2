// SPDX-License-Identifier: GPL-3.0-or-later
#include "CodeElev.h"

#include "Inscrip.h"
#include "Listcode.h"
#include "Scores.h"
#include "ui_CodeElev.h"

#include <QKeyEvent>
#include <commun/RapportErreur.h>
#include <scores/store/ArchivesEleves.h>
#include <scores/store/CodePage.h>
#include <scores/store/FichierScores.h>

namespace {
// Identifies the pupil by a code, taken from the last command-line argument or typed in the
// dialog. Either way the pupil's file is read and the names in it decide whether the code is
// known. The command line fills the register's record directly, while the dialog reads into a copy
// and replaces the record only on acceptance. A code without a pupil is refused or leads to
// registration, whose result closes this dialog. The context refers to its owner's register, so
// the outcome outlives the dialog, and recording a score relies on the folder, code and record
// found there.
constexpr ushort dernierCaractereGarde = 126;
// A '#' typed as a character is read as an empty position too, so it cannot be part of a typed
// code.
const QChar positionVide = QLatin1Char('#');

const QString titreIdentification = QStringLiteral("Identification Quorvel");
// The family's programs have always shown this title with the letters swapped.
const QString titreCodeInconnu = QStringLiteral("Idnetification Quorvel");
const QString texteCodeVide =
    QStringLiteral("\n  CODE VIDE ! \n  Tape 1 à %1 caractères (lettres ou chiffres)  \n")
        .arg(LongueurMaxCode);
const QString texteCodeInconnu = QStringLiteral("\n    CODE INCONNU !") +
                                 QString(21, QLatin1Char(' ')) +
                                 QStringLiteral("\n\n    Faut-il faire une inscription ?    \n");

// A file that exists but that this account may not use: never an unknown code.
const QString texteFicheAutreCompte =
    QStringLiteral("\n  CODE DÉJÀ PRIS !\n\n  La fiche du code « %1 » existe,\n"
                   "  mais elle appartient à un autre compte :\n"
                   "  elle ne peut pas être ouverte ici.\n\n"
                   "  Vérifie ton code, ou demande à ton enseignant.  \n");
const QString texteFicheProtegee =
    QStringLiteral("\n  FICHE PROTÉGÉE !\n\n  La fiche du code « %1 » existe,\n"
                   "  mais ce compte ne peut pas la modifier.\n\n"
                   "  Demande à ton enseignant.  \n");
// An archived pupil keeps the code, so that the teacher can bring the pupil back.
const QString texteCodeArchive =
    QStringLiteral("\n  CODE DÉJÀ PRIS !\n\n  Le code « %1 » est celui d'un élève\n"
                   "  dont la fiche est rangée dans les archives.\n\n"
                   "  Choisis un autre code, ou demande à ton enseignant.  \n");

// Changes only a to z, so the length stays the same and a position found in the result also fits
// the original text, as CodeDeLArgument needs. A full upper-casing could lengthen it: 'ß' becomes
// 'SS'.
QString majusculesAscii(QString texte)
{
    for (QChar& c : texte)
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            c = QChar(c.unicode() - 'a' + 'A');
    return texte;
}

// Spaces and characters above 126 never belong to a code.
QString codeNettoye(const QString& texte)
{
    QString code = CodeCoupe(texte);
    // Of the characters in "a é~", the space and é (233) go, while a and ~ (126) stay.
    code.removeIf(
        [](QChar c) { return c == QLatin1Char(' ') || c.unicode() > dernierCaractereGarde; });
    return code;
}
// Why the file of a code that reads as no pupil may still not be registered again here.
std::optional<QString> RefusDeLaFiche(const QString& dossier, const QString& code)
{
    switch (AccesFiche(dossier, code)) {
    case TAccesFiche::AutreCompte:
        return texteFicheAutreCompte;
    case TAccesFiche::Protegee:
        return texteFicheProtegee;
    // Neither answer settles the matter: the code may still belong to an archived pupil, so the
    // archive check below must run.
    case TAccesFiche::Absente:
    case TAccesFiche::Ouverte:
        break;
    }
    if (EstCodeArchive(dossier, code))
        return texteCodeArchive;
    return std::nullopt;
}
} // namespace

TCodeEleveForm::TCodeEleveForm(TContexteDialogues contexte, QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::CodeEleveForm>()), m_contexte(std::move(contexte))
{
    ChargerImagesDialogues();
    ui->setupUi(this);
    // Set before SansBoutonsDeTitre, which rebuilds the window flags and carries over only this
    // one.
    setWindowFlag(Qt::WindowStaysOnTopHint);
    SansBoutonsDeTitre(this);
    MettreChasseFixe(ui->MaskCodeEleve);
    MettreChasseFixe(ui->PanelCodeEleve);
    ui->MaskCodeEleve->installEventFilter(this);
    connect(ui->MaskCodeEleve, &QLineEdit::textChanged, this,
            EnSurete(this, &TCodeEleveForm::MaskCodeEleveChange));
    connect(ui->BitBtnOK, &QPushButton::clicked, this,
            EnSurete(this, &TCodeEleveForm::TraiterCode));
    connect(ui->BitBtnLister, &QPushButton::clicked, this,
            EnSurete(this, &TCodeEleveForm::BitBtnListerClick));
    ui->MaskCodeEleve->setFocus();
    // Works on the register, not on the controls: a code found here reaches the box later, when
    // IdentifierEleve puts it there.
    FormCreate();
}

// Defined here, where the Ui class is complete: the header only declares it, and unique_ptr needs
// the whole type to delete it.
TCodeEleveForm::~TCodeEleveForm() = default;

// Only the ending after the last dot counts, in either case: "leo.sco" becomes "leo" and "leo.cfg"
// gives nothing. Any other ending stays in the text handed to CodeCoupe.
std::optional<QString> TCodeEleveForm::CodeDeLArgument(const QString& argument)
{
    const qsizetype point = argument.lastIndexOf(QLatin1Char('.'));
    QString extension;
    if (point >= 0) {
        const QString suite = argument.mid(point);
        // A separator after the last dot means that the dot belongs to a folder: in "jeux.v2/leo"
        // the rest is ".v2/leo", so there is no extension.
        const bool suiteDansUnDossier = suite.contains(QLatin1Char('\\')) ||
                                        suite.contains(QLatin1Char('/')) ||
                                        suite.contains(QLatin1Char(':'));
        if (!suiteDansUnDossier)
            extension = majusculesAscii(suite);
    }
    if (extension == QLatin1String(".CFG"))
        return std::nullopt;
    QString code = argument;
    if (extension == QLatin1String(".SCO"))
        code.truncate(majusculesAscii(argument).indexOf(QLatin1String(".SCO")));
    return CodeCoupe(code);
}

void TCodeEleveForm::FormCreate()
{
    LireCodeDeLaLigneDeCommande(m_contexte);
}

// Runs again for each dialog built, even one that is never shown. Once the register holds a code
// it returns at once, so a pupil already identified is not replaced by the command line.
void TCodeEleveForm::LireCodeDeLaLigneDeCommande(const TContexteDialogues& contexte)
{
    TRegistre& registre = contexte.registre;
    if (contexte.arguments.isEmpty() || !registre.CodeEleve.isEmpty())
        return;
    const std::optional<QString> code = CodeDeLArgument(contexte.arguments.last());
    if (!code)
        return;
    // The code is kept only once its file has been read: a damaged file leaves no pupil.
    LireFiche(registre.DossierScores, *code, registre.FicheEleve);
    // Either name is enough here, but AccepterConnu wants the surname. A record with only a first
    // name therefore sets the code and still opens the dialog, with that code in the box.
    if (!registre.FicheEleve.Nom.EstVide() || !registre.FicheEleve.Prenom.EstVide())
        registre.CodeEleve = *code;
}

bool TCodeEleveForm::AccepterSansDemander(const TContexteDialogues& contexte, bool premierAppel,
                                          QString& nom, QString& prenom, QString& classe)
{
    LireCodeDeLaLigneDeCommande(contexte);
    return AccepterConnu(contexte.registre, premierAppel, nom, prenom, classe);
}

// When the answer is false, the three names are left as the caller passed them.
bool TCodeEleveForm::AccepterConnu(const TRegistre& registre, bool premierAppel, QString& nom,
                                   QString& prenom, QString& classe)
{
    // From the second call on the pupil is asked even if the register holds one, so that another
    // pupil can take over.
    if (!premierAppel || registre.FicheEleve.Nom.EstVide())
        return false;
    NommerEleve(registre, nom, prenom, classe);
    return true;
}

// The register holds the names in the OEM code page, as registration stores them, so they are
// converted before they go to the caller.
void TCodeEleveForm::NommerEleve(const TRegistre& registre, QString& nom, QString& prenom,
                                 QString& classe)
{
    nom = OemVersAnsi(registre.FicheEleve.Nom);
    prenom = OemVersAnsi(registre.FicheEleve.Prenom);
    classe = OemVersAnsi(registre.FicheEleve.Classe);
}

int TCodeEleveForm::IdentifierEleve(bool premierAppel, QString& nom, QString& prenom,
                                    QString& classe)
{
    if (AccepterConnu(m_contexte.registre, premierAppel, nom, prenom, classe))
        return QDialog::Accepted;
    // Proposes the register's current code, so a pupil who is already known only has to confirm
    // it.
    MettreCode(m_contexte.registre.CodeEleve);
    const int resultat = exec();
    if (resultat == QDialog::Accepted)
        NommerEleve(m_contexte.registre, nom, prenom, classe);
    return resultat;
}

// The folder, code and record come from the register, so a pupil must have been identified. The
// cast keeps 16 bits of the note: 70000 would be passed on as 4464, so the caller must keep it in
// range.
bool TCodeEleveForm::EnregistrerResultat(const QString& theme, const QString& programme, int note)
{
    TRegistre& registre = m_contexte.registre;
    registre.LigneScore = TLigneScore::Pour(theme, programme);
    // Read, counted and written in one locked step: another program may record at the same time.
    return EnregistrerNote(registre.DossierScores, registre.CodeEleve, registre.LigneScore,
                           static_cast<quint16>(note), registre.FicheEleve);
}

// Prepares the register as EnregistrerResultat does, with the same needs. The journal line is
// passed on as it comes, so the caller must have completed it.
TEnregistrementPartie TCodeEleveForm::EnregistrerPartie(const QString& theme,
                                                        const QString& programme, int note,
                                                        const TLigneJournal& journal)
{
    TRegistre& registre = m_contexte.registre;
    registre.LigneScore = TLigneScore::Pour(theme, programme);
    // A journal that cannot be written (the share went away) leaves the score line recorded.
    return EnregistrerNoteEtJournal(registre.DossierScores, registre.CodeEleve, registre.LigneScore,
                                    static_cast<quint16>(note), registre.FicheEleve, journal);
}

void TCodeEleveForm::VoirScoresEleve()
{
    TScoresEleveForm vue(m_contexte, this);
    vue.exec();
}

QString TCodeEleveForm::TexteCode() const
{
    // displayText includes the marks of unfilled positions, which text would leave out along with
    // any gap between characters.
    QString texte = ui->MaskCodeEleve->displayText();
    // "AB#C###" is cut to "AB#C" here and becomes "AB C" below.
    while (texte.endsWith(positionVide))
        texte.chop(1);
    // Done after the trailing marks are dropped: otherwise an untouched box would read as spaces
    // and miss the empty test in TraiterCode.
    texte.replace(positionVide, QLatin1Char(' '));
    return texte;
}

void TCodeEleveForm::MaskCodeEleveChange()
{
    const QString code = codeNettoye(TexteCode());
    ui->PanelCodeEleve->setText(code);
    // Writing the box back sends textChanged and so calls this method again. The comparison stops
    // the exchange as soon as a pass finds nothing to remove.
    if (code != TexteCode())
        MettreCode(code);
}

// When the text changes, setText also runs MaskCodeEleveChange, so the panel follows without being
// set here.
void TCodeEleveForm::MettreCode(const QString& code)
{
    ui->MaskCodeEleve->setText(code);
    // Typing goes on after the last character, not after the last position.
    ui->MaskCodeEleve->setCursorPosition(int(TexteCode().size()));
}

bool TCodeEleveForm::eventFilter(QObject* objet, QEvent* evenement)
{
    if (objet == ui->MaskCodeEleve && evenement->type() == QEvent::KeyPress) {
        const int touche = static_cast<QKeyEvent*>(evenement)->key();
        if (touche == Qt::Key_Return || touche == Qt::Key_Enter) {
            // Handled here only, so the default button does not run it a second time.
            ExecuterEnSurete([this] { TraiterCode(); });
            return true;
        }
    }
    return QDialog::eventFilter(objet, evenement);
}

// Ends in one of four ways: an empty code or a refused one returns to the box, a known one closes
// the dialog with OK, and an unknown one offers registration.
void TCodeEleveForm::TraiterCode()
{
    const QString code = TexteCode();
    if (code.isEmpty()) {
        m_contexte.message(
            this, {texteCodeVide, titreIdentification, QMessageBox::Critical, QMessageBox::Ok});
        RevenirAuCode();
        return;
    }
    TRegistre& registre = m_contexte.registre;
    // Read into a copy: the identity in memory stays the current pupil's until one is accepted.
    TFicheEleve fiche = registre.FicheEleve;
    LireFiche(registre.DossierScores, code, fiche);
    // A surname is the sign of a registered pupil; a first name alone is not enough here.
    if (!fiche.Nom.EstVide()) {
        // Record and code change together, before the dialog closes, because IdentifierEleve takes
        // the names from the register as soon as exec returns.
        registre.FicheEleve = fiche;
        registre.CodeEleve = CodeCoupe(code);
        accept();
        return;
    }
    // Checked before registration is offered, so that a code whose file or archive belongs to
    // someone is not registered again.
    if (const std::optional<QString> refus = RefusDeLaFiche(registre.DossierScores, code)) {
        m_contexte.message(this, {refus->arg(CodeCoupe(code)), titreIdentification,
                                  QMessageBox::Warning, QMessageBox::Ok});
        RevenirAuCode();
        return;
    }
    const QMessageBox::StandardButton reponse =
        m_contexte.message(this, {texteCodeInconnu, titreCodeInconnu, QMessageBox::Question,
                                  QMessageBox::Ok | QMessageBox::Cancel});
    if (reponse == QMessageBox::Ok)
        Inscrire(code);
    else
        RevenirAuCode();
}

void TCodeEleveForm::Inscrire(const QString& code)
{
    hide();
    int resultat = QDialog::Rejected;
    {
        // The inner block destroys the registration dialog before done closes this one, its
        // parent.
        TInscriptionForm inscription(m_contexte, this);
        // Must come before exec, since registration creates the pupil's file under this code.
        inscription.setCode(code);
        resultat = inscription.exec();
    }
    // Registration has already put the names in the register's record, so only the code is
    // missing. After a cancel the previous code stays.
    if (resultat == QDialog::Accepted)
        m_contexte.registre.CodeEleve = CodeCoupe(code);
    // The registration decides: this dialog closes with its result.
    done(resultat);
}

// Leaves the text in the box, so the pupil can correct it instead of typing it again.
void TCodeEleveForm::RevenirAuCode()
{
    ui->MaskCodeEleve->setFocus();
}

void TCodeEleveForm::BitBtnListerClick()
{
    TListeCodesForm liste(m_contexte, this);
    if (liste.exec() != QDialog::Accepted)
        return;
    // Only fills the box: the pupil still has to confirm, and the code then goes through the same
    // checks as a typed one.
    if (const std::optional<QString> code = liste.CodeChoisi())
        MettreCode(*code);
}
