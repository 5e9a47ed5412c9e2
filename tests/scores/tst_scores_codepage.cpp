// SPDX-License-Identifier: GPL-3.0-or-later
#include <QtTest>
#include <scores/store/CodePage.h>

class TestCodePage : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void frenchLettersHaveTheirDosBytes_data();
    void frenchLettersHaveTheirDosBytes();
    void everyByteRoundTrips();
    void unmappableCharacterBecomesOneByte_data();
    void unmappableCharacterBecomesOneByte();
    void decomposedAccentIsOneLetter();
    void fixedTextConvertsItsCharactersOnly();
};

void TestCodePage::frenchLettersHaveTheirDosBytes_data()
{
    QTest::addColumn<QString>("lettre");
    QTest::addColumn<int>("octet");
    // The bytes are kept as int because values from 0x80 up do not fit a signed char.
    const QList<QPair<char16_t, int>> lettres = {
        {u'é', 0x82}, {u'è', 0x8A}, {u'ê', 0x88}, {u'ë', 0x89}, {u'à', 0x85}, {u'â', 0x83},
        {u'ç', 0x87}, {u'ù', 0x97}, {u'û', 0x96}, {u'ô', 0x93}, {u'î', 0x8C}, {u'ï', 0x8B},
        {u'ü', 0x81}, {u'ÿ', 0x98}, {u'É', 0x90}, {u'È', 0xD4}, {u'Ê', 0xD2}, {u'Ë', 0xD3},
        {u'À', 0xB7}, {u'Â', 0xB6}, {u'Ç', 0x80}, {u'Ù', 0xEB}, {u'Û', 0xEA}, {u'Ô', 0xE2},
        {u'Î', 0xD7}, {u'Ï', 0xD8}, {u'Ü', 0x9A}, {u'œ', 0xD5}, {u'Œ', 0xF2}, {u'A', 0x41},
    };
    for (const auto& [lettre, octet] : lettres)
        QTest::newRow(QString(QChar(lettre)).toUtf8().constData())
            << QString(QChar(lettre)) << octet;
}

void TestCodePage::frenchLettersHaveTheirDosBytes()
{
    QFETCH(QString, lettre);
    QFETCH(int, octet);
    const QByteArray oem = AnsiVersOem(lettre);
    // The cast gives the same bit pattern whether char is signed or not; the size of 1 also rules
    // out a two-byte UTF-8 result.
    QCOMPARE(oem, QByteArray(1, static_cast<char>(octet)));
    QCOMPARE(OemVersAnsi(oem), lettre);
}

void TestCodePage::everyByteRoundTrips()
{
    // The explicit size keeps byte 0 as data instead of an end of text.
    QByteArray tous(256, '\0');
    for (int i = 0; i < 256; ++i)
        tous[i] = static_cast<char>(i);
    const QString texte = OemVersAnsi(tous);
    // One UTF-16 unit for each byte; the comparison after it then proves that no two bytes share a
    // character.
    QCOMPARE(texte.size(), 256);
    QCOMPARE(AnsiVersOem(texte), tous);
}

void TestCodePage::unmappableCharacterBecomesOneByte_data()
{
    QTest::addColumn<QString>("texte");
    QTest::addColumn<QByteArray>("attendu");
    QTest::newRow("euro") << QStringLiteral("5€") << QByteArray("5?");
    QTest::newRow("cjk") << QStringLiteral("a漢b") << QByteArray("a?b");
    // The emoji is two UTF-16 units but one character, so it must give one question mark, not two.
    QTest::newRow("surrogate pair") << QStringLiteral("x\U0001F600y") << QByteArray("x?y");
    // Small ÿ has the byte 0x98 in the table above, but its capital has none and must not fall
    // back to it.
    QTest::newRow("capital Y diaeresis") << QStringLiteral("HAŸ") << QByteArray("HA?");
}

void TestCodePage::unmappableCharacterBecomesOneByte()
{
    QFETCH(QString, texte);
    QFETCH(QByteArray, attendu);
    QCOMPARE(AnsiVersOem(texte), attendu);
}

void TestCodePage::decomposedAccentIsOneLetter()
{
    // Five UTF-16 units become four bytes: e and the combining acute accent together give 0x82.
    QCOMPARE(AnsiVersOem(QStringLiteral("Ve\u0301ro")), QByteArray("V\x82ro"));
}

void TestCodePage::fixedTextConvertsItsCharactersOnly()
{
    TTexteFixe<10> classe;
    classe = AnsiVersOem(QStringLiteral("CE2 Bérénice et Zoé"));
    QCOMPARE(classe.Longueur(), 10);
    // The source has 19 characters and the field holds 10. The cut falls after "CE2 Béréni"
    // because each é takes one byte in the DOS encoding.
    QCOMPARE(OemVersAnsi(classe), QStringLiteral("CE2 Béréni"));
}

QTEST_GUILESS_MAIN(TestCodePage)
#include "tst_scores_codepage.moc"
