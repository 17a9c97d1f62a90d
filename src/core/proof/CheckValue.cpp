#include "proof/CheckValue.h"

#include <openssl/evp.h>

CheckValue::CheckValue()
    : m_context(EVP_MD_CTX_new())
    , m_sha256(EVP_MD_fetch(nullptr, "SHA2-256", nullptr))
{
}

CheckValue::~CheckValue()
{
    EVP_MD_free(m_sha256);
    EVP_MD_CTX_free(m_context);
}

quint64 CheckValue::of(QByteArrayView bytes)
{
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    if (!m_context || !m_sha256 || !EVP_DigestInit_ex2(m_context, m_sha256, nullptr)
        || !EVP_DigestUpdate(m_context, bytes.data(), static_cast<size_t>(bytes.size()))
        || !EVP_DigestFinal_ex(m_context, digest, &size) || size < 8)
        qFatal("SHA-256 is not available");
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
