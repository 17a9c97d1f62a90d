#include "proof/CheckValue.h"

// The plain SHA-256 functions: the generic digest interface, and the one-call SHA256() that
// OpenSSL 3 builds on it, look the algorithm up under a lock for every value, which costs a
// chain of 32,767 values more than the hashing. They are marked deprecated in OpenSSL 3,
// with no replacement of the same cost.
#define OPENSSL_SUPPRESS_DEPRECATED
#include <openssl/sha.h>

quint64 CheckValue::of(QByteArrayView bytes)
{
    unsigned char digest[SHA256_DIGEST_LENGTH];
    SHA256_CTX context;
    SHA256_Init(&context);
    SHA256_Update(&context, bytes.data(), static_cast<size_t>(bytes.size()));
    SHA256_Final(digest, &context);
    quint64 value = 0;
    for (int i = 0; i < 8; ++i)
        value = (value << 8) | digest[i];
    return value == 0 ? 1 : value;
}

QString CheckValue::grouped(QStringView value)
{
    QString text;
    for (qsizetype i = 0; i < value.size(); i += 4) {
        if (i > 0)
            text += QLatin1Char(' ');
        text += value.mid(i, 4);
    }
    return text;
}

QString CheckValue::normalized(QStringView text)
{
    QString value;
    for (QChar c : text) {
        if (c.isSpace() || c == u'-')
            continue;
        const QChar upper = c.toUpper();
        if (!((upper >= u'0' && upper <= u'9') || (upper >= u'A' && upper <= u'F')))
            return {};
        value += upper;
    }
    return value.size() == length ? value : QString();
}
