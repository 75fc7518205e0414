#include "RoleHash.h"

#include <QMessageAuthenticationCode>

namespace plantdb {

QByteArray roleHash(const QString& password, const QByteArray& salt, int iterations)
{
    // One block of PBKDF2 gives the 32 bytes of SHA-256:
    //   U1 = HMAC(P, S || INT(1)), Ui = HMAC(P, Ui-1), T = U1 ^ U2 ^ ... ^ Uc
    QMessageAuthenticationCode mac(QCryptographicHash::Sha256, password.toUtf8());
    mac.addData(salt);
    mac.addData(QByteArray("\x00\x00\x00\x01", 4));
    QByteArray u = mac.result();
    QByteArray t = u;
    for (int i = 1; i < iterations; ++i) {
        mac.reset();
        mac.addData(u);
        u = mac.result();
        for (qsizetype k = 0; k < t.size(); ++k)
            t[k] = char(t[k] ^ u[k]);
    }
    return t;
}

bool sameHash(const QByteArray& a, const QByteArray& b)
{
    if (a.size() != b.size())
        return false;
    unsigned char difference = 0;
    for (qsizetype k = 0; k < a.size(); ++k)
        difference |= static_cast<unsigned char>(a[k] ^ b[k]);
    return difference == 0;
}

}   // namespace plantdb
