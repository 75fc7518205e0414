#pragma once
// The average-weight check of a stock entry: a weight per unit far from what
// the product usually weighs is most often a slip of the keyboard (a digit
// too many, the weight of one box keyed as the weight of all), so the clerk is
// asked before it is saved.
//
// An entry keyed in a unit other than KG with both a weight (QUANTIDADE, in
// kilograms) and a quantity (QUANTIDADE2, in that unit) has a weight per unit.
// The product's usual weight per unit is the total weight over the total
// quantity of its material's live (not voided) ledger entries of the last 90
// days before the server's date in the same unit, the entry itself left out.
// No such history, no comparison.
//
//   12,5 kg in 3 CX is 4,17 kg per CX. With 40 kg in 2 CX as its history
//   (20 kg per CX) that is 79 % below the usual figure; with a tolerance of
//   25 % the clerk is asked:
//   "Peso médio de 4,2 kg por CX; o usual para este produto é 20,0 kg por CX. Confirma?"

#include <QString>
#include <optional>

namespace data {
class Query;
}

namespace lancamento {

struct PesoPorUnidade {
    double digitado = 0;   // kilograms per unit of the entry
    double usual = 0;      // kilograms per unit of the product's recent entries
    QString unidade;       // the unit, in capitals
};

// The tolerance in percent: the installation setting
// "lancamento/tolerancia_peso_medio", or 25 when it is missing or is not a
// positive number.
double toleranciaPesoMedio();

// The entry's weight per unit beside the usual one, or nothing when the entry
// lacks a figure, is in KG, or its material has no history in that unit.
// Reads the plant database (one query over an index of the ledger).
std::optional<PesoPorUnidade> pesoPorUnidade(const data::Query& entrada);

// True when the entry's figure lies outside the usual one ± tolerance %.
bool foraDoUsual(const PesoPorUnidade& peso, double tolerancia);

// The question put to the clerk, figures with one decimal as the plant writes them.
QString avisoPesoMedio(const PesoPorUnidade& peso);

// The check before a save, for one editor. A new entry is checked; a changed
// one only when its weight, quantity or unit changed. The clerk is asked once
// for a set of figures: after a Yes, saving the same figures again (a save
// the database refused, say) asks no more.
class ConferePesoMedio {
public:
    // False when the clerk answered No.
    bool confirma(const data::Query& entrada);

private:
    QString confirmado_;   // the figures last confirmed
};

}   // namespace lancamento
