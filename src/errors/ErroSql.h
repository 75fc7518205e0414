#pragma once
// The statements of the error handler, as it sends them: the translation of
// a technical message into the user's words, and the two blocks of the
// online accounting's refusal (record the inconsistencies; clear them).
// Widget-free, so that the plant database's tests run these very texts on
// each engine.

#include <QString>

namespace errors::sql {

// The user's text for a technical message, bound to :1.
inline QString errorMessage()
{
    return QStringLiteral("select orvek.pkg_erro.mensagem_erro(:1) mensagem from dual");
}

// Has the database record the inconsistencies of the refused posting.
inline QString recordInconsistencies()
{
    return QStringLiteral("BEGIN") + QStringLiteral("  ORVEK_FIS.PKG_INCONSISTENCIA_CONTABIL.grava_inconsistencia;")
           + QStringLiteral("END;");
}

// Clears the recorded inconsistencies again, once they were listed.
inline QString clearInconsistencies()
{
    return QStringLiteral("BEGIN") + QStringLiteral("  ORVEK_FIS.PKG_INCONSISTENCIA_CONTABIL.zera_inconsistencia;")
           + QStringLiteral("  DELETE ORVEK_FIS.INCONSISTENCIA_CONTABILIZACAO;") + QStringLiteral("END;");
}

}   // namespace errors::sql
