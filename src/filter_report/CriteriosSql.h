#pragma once
// How the criteria filter turns its rows into the WHERE section of a browse
// screen's statement. Each row is a connector, a field, an operator and one
// or two values:
//
//   row  E   CODIGO  IGUAL   10                  /* Clausula WHERE */
//   row  OU  NOME    INICIADO  O'B        ->     WHERE
//                                                  "CODIGO" = 10
//                                                OR  "NOME" LIKE 'O''B%'
//
// Operators: IGUAL =, DIFERENTE <>, MAIOR >, MAIOR IGUAL >=, MENOR <,
// MENOR IGUAL <=, INICIADO LIKE v%, FINALIZADO LIKE %v, CONTENDO LIKE %v%,
// ENTRE BETWEEN v1 AND v2, DENTRO IN (list of VALOR1 split at commas, each
// element trimmed and freed of one pair of enclosing single quotes), NULO
// IS NULL (no value). Values are trimmed, the LIKE wildcards added, and then
// written by the kind of the field:
//   - text: a string literal (data::stringLiteral), so whatever the user
//     typed is searched for literally; % and _ keep their LIKE meaning;
//   - date: read in the short date format and written as
//     TO_DATE('dd/mm/yyyy', 'DD-MM-YYYY');
//   - any other kind: the text must be a numeric literal (optional sign,
//     digits, optional decimal point and digits).
// The user's text never enters the statement any other way: a field must be
// one of the main query's fields (written double-quoted); an unknown
// connector or operator, a value that is not a number where one is needed,
// a text holding NUL or an empty DENTRO list makes the statement invalid. A
// date value that is not a date stops the building at once (DataInvalida).

#include "data/Errors.h"
#include "data/FieldType.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace data {
class Query;
class UpdateSql;
}   // namespace data

namespace filtro {

// One criteria row as the user left it.
struct Criterio {
    QString conector;   // "E" or "OU"; ignored on the first row
    QString campo;
    QString operador;
    QString valor1;
    QString valor2;
};

// A field of the main query: its name and kind.
struct Campo {
    QString nome;
    data::FieldType tipo = data::FieldType::Unknown;
};

// A date value that is not a date; what() is the message to show.
class DataInvalida : public data::Error {
public:
    DataInvalida();
};

// The message of DataInvalida: "Data Inválida!", a line feed, a carriage
// return and "Formato válido : DD/MM/AAAA".
const QString& mensagemDataInvalida();

// A statement split for a new filter: the lines that stay (everything before
// the last WHERE marker line, without the ORDER BY section) and the ORDER BY
// section (from the last ORDER BY marker line to the end). A marker on the
// first line counts as none.
struct Secoes {
    QStringList comando;
    QStringList ordem;
};
Secoes separaSecoes(const QStringList& sql);

// Appends the WHERE marker line, "WHERE " and one condition line per row to
// lines (nothing for no rows). Returns false when some row cannot make a
// valid condition; the lines are then of no use. Throws DataInvalida at the
// first date value that is not a date.
bool acrescentaCriterios(QStringList& lines, const std::vector<Criterio>& criterios, const std::vector<Campo>& campos);

// Makes query the holder of criteria rows: a statement that returns the five
// columns (CONECTOR, CAMPO, OPERADOR, VALOR1, VALOR2) and no row, cached
// updates, and update statements that are only comments, so that rows can be
// inserted, edited and deleted in its cache without ever reaching the
// database. update must outlive query's use of it.
void preparaQueryCriterios(data::Query& query, data::UpdateSql& update);

}   // namespace filtro
