// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Runs part of a test as a user whom the file modes apply to. Root ignores modes, so as root the
// part runs in a child process that has given up root for the "nobody" user; otherwise it runs
// here, as the user we already are.

#include <QByteArray>
#include <QFile>
#include <QString>
#include <exception>
#include <fcntl.h>
#include <functional>
#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

// Inside the part: gives up with a message naming the failed condition.
#define EXIGER(condition)                                                                          \
    do {                                                                                           \
        if (!(condition))                                                                          \
            return QStringLiteral("%1 (line %2)").arg(QStringLiteral(#condition)).arg(__LINE__);   \
    } while (false)

struct TResultatPartie
{
    // The part could not run as another user; `message` says why.
    bool sautee = false;
    // Empty when the part succeeded.
    QString message;
};

namespace SansPrivileges {
constexpr uid_t utilisateurSansDroits = 65534;
constexpr int codeSautee = 77;

inline bool estRoot()
{
    return ::geteuid() == 0;
}

// Gives the file a mode no new file gets and, as root, the unprivileged user for owner, then reads
// its status into `etat`: a replacement that keeps neither differs from it. False if a step fails.
inline bool DonnerModeEtProprietaire(const QByteArray& nom, struct stat& etat)
{
    constexpr mode_t ModeParticulier = 0604;
    if (::chmod(nom.constData(), ModeParticulier) != 0)
        return false;
    if (estRoot() && ::chown(nom.constData(), utilisateurSansDroits, utilisateurSansDroits) != 0)
        return false;
    return ::stat(nom.constData(), &etat) == 0;
}

// `partie` returns an empty text on success, else what went wrong. `dossier` must be reachable by
// the other user: when it is not, the part is skipped.
inline TResultatPartie Executer(const std::function<QString()>& partie, const QString& dossier)
{
    const auto executer = [&partie]() -> QString {
        try {
            return partie();
        } catch (const std::exception& erreur) {
            return QStringLiteral("exception: ") + QString::fromUtf8(erreur.what());
        }
    };
    if (!estRoot())
        return {false, executer()};
    int tube[2];
    if (::pipe(tube) != 0)
        return {true, QStringLiteral("no pipe for the child process")};
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(tube[0]);
        QByteArray message;
        int code = 0;
        if (::setgroups(0, nullptr) != 0 || ::setgid(utilisateurSansDroits) != 0 ||
            ::setuid(utilisateurSansDroits) != 0) {
            message = "cannot give up root in a child process";
            code = codeSautee;
        } else if (::access(QFile::encodeName(dossier).constData(), X_OK) != 0) {
            message = "the test folder cannot be entered by uid 65534 (set TMPDIR)";
            code = codeSautee;
        } else {
            message = executer().toUtf8();
        }
        qsizetype ecrits = 0;
        while (ecrits < message.size()) {
            const ssize_t n =
                ::write(tube[1], message.constData() + ecrits, size_t(message.size() - ecrits));
            if (n <= 0)
                break;
            ecrits += n;
        }
        ::_exit(code);
    }
    ::close(tube[1]);
    QByteArray message;
    char tampon[512];
    ssize_t n;
    while ((n = ::read(tube[0], tampon, sizeof tampon)) > 0)
        message.append(tampon, n);
    ::close(tube[0]);
    int etat = 0;
    ::waitpid(pid, &etat, 0);
    const bool sautee = WIFEXITED(etat) && WEXITSTATUS(etat) == codeSautee;
    if (!WIFEXITED(etat))
        message = "the child process did not end normally";
    return {sautee, QString::fromUtf8(message)};
}
} // namespace SansPrivileges

#define VERIFIER_SANS_PRIVILEGES(partie, dossier)                                                  \
    do {                                                                                           \
        const TResultatPartie resultat_ = SansPrivileges::Executer(partie, dossier);               \
        if (resultat_.sautee)                                                                      \
            QSKIP(qPrintable(resultat_.message));                                                  \
        QVERIFY2(resultat_.message.isEmpty(), qPrintable(resultat_.message));                      \
    } while (false)
