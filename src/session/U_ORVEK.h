#pragma once
// U_ORVEK: the small database routines every screen of the module uses.
//
// They keep no state. Each routine that reaches the database creates a
// temporary query of its own on "Data_Base" in the default session, runs
// exactly one statement (Oracle SQL, translated by the data engine), reads
// the result and frees the query, whatever happens. Nothing is cached: every
// call is one exchange with the server, in the session the module shares with
// its host. Values always travel as bound parameters.
//
// Unless a routine says otherwise, database errors (data::DatabaseError) and
// conversion errors (data::ConversionError) reach the caller unchanged; no
// routine retries. Only the user-interface thread calls these routines.

#include "data/DateTime.h"
#include "data/Value.h"

#include <QImage>
#include <QString>
#include <optional>

namespace data {
class Query;
}

// The company's legal name, for headings, in capitals of the ASCII range only
// (a-z become A-Z; accented letters keep their case: "Comércio Ação" gives
// "COMéRCIO AçãO").
// A code <= 0 gives "<Todas>" at once, without any statement. Otherwise runs
//   select RAZAO_SOCIAL NOME from ORVEK_FIS.EMPRESA WHERE Codigo_Empresa=:empresa
// with :empresa bound as the floating-point code. No row (or a null name)
// gives an empty text.
QString RazaoSocialEmpresa(double codigoEmpresa);

// The logo of the session's current company, read by the two lines
//   SELECT LOGOTIPO FROM ORVEK_FIS.EMPRESA
//    WHERE CODIGO_EMPRESA = ORVEK.PKG_ORVEK.GET_EMPRESA
// and decoded as a Windows bitmap (BMP). No row, a null logo, content that is
// not a bitmap, or any error at all (connection, statement) gives none: this
// routine never throws. The caller owns the image it gets.
std::optional<QImage> LogotipoEmpresa();

// The database user of the session as the server spells it:
//   select user "USER" from dual
QString UsuarioAtual();

// One value by key. Sends
//   SELECT <coluna> FROM <tabela> WHERE <colunaChave> = :1
// and, when condicao is not empty, a second line
//   AND (<condicao>)
// with the condition unchanged. :1 is bound as text: chave converted by
// Value::toText() (a Null key gives an empty text). The key never enters the
// statement's text; table, columns and condition must be fixed texts of the
// calling code, never text the user typed.
// Result: the first column of the first row (Null when that value is null);
// Null when no row matches.
data::Value BuscaValor(const QString& tabela, const QString& coluna, const QString& colunaChave,
                       const QString& condicao, const data::Value& chave);

// The session's current company:
//   select ORVEK.PKG_ORVEK.Get_Empresa EMPRESA from dual
// read as a 32-bit integer (a null reads as 0) and returned as an integer
// Value. A code outside the 32-bit range is a data::ConversionError.
data::Value EmpresaAtual();

// The next value of a sequence (each call uses one value up). The name is
// trimmed of blanks and control characters at both ends, then
//   SELECT <name>.NEXTVAL SEQUENCIAL FROM DUAL
// is run. Any failure (missing sequence, no privilege, lost connection, a
// name the statement cannot hold) is replaced by a data::Error with the
// message "Sequence <trimmed name> não existe!"; the original error is dropped.
double ProximoSequencial(const QString& sequencia);

// The server's clock:
//   SELECT SYSDATE "Data" FROM DUAL
data::DateTime DataHoraServidor();

// Whether the current record of the query holds changes not yet posted.
// False for no query, a closed query, or one without a current record.
// Otherwise true as soon as one field, in field order, counts as changed:
//   - a blob field: when its modified flag is set, in any state;
//   - in Edit state, any other field: when the text form (Value::toText) of
//     its value differs from that of its old value, so Null and "" are equal;
//   - in Insert state, any other field: when it is not Null (defaults set
//     when the record was inserted count as changes);
//   - in any other state, other fields never count.
// Sends no statement.
bool RegistroAlterado(const data::Query* query);

// A copy of seVerdadeiro when condicao converts (Value::toBool) to true, of
// seFalso when it converts to false. A condition that does not convert (Null,
// a date, a text that is no Boolean) throws data::ConversionError.
data::Value IIf(const data::Value& condicao, const data::Value& seVerdadeiro, const data::Value& seFalso);
