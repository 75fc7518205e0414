/*
 * Runs one query and shares it between a grid and a report, so the printout lists the same rows as
 * the screen. The constructor wires the query to the data source, the grid and the report first,
 * then opens it, and last reads the two texts for the report's header. Those texts wait in
 * sEmpresaContabil and sPeriodoContabil until the report's beforePrint hook copies them into the
 * layout. A global pointer names the current screen; Cria() sets it, and both release() and the
 * destructor clear it.
 */
#include "U_ProcessarContabilizacaoInconsistencia.h"

#include "InconsistenciaSql.h"
#include "RelatorioInconsistencias.h"
#include "data/DateTime.h"
#include "session/U_ORVEK.h"
#include "ui/Application.h"
#include "ui/GridTableView.h"
#include "ui/Guard.h"
#include "ui/ReportPrinting.h"

#include <QHeaderView>
#include <QToolButton>
#include <QVBoxLayout>

TF_ProcessarContabilizacaoInconsistencia* F_ProcessarContabilizacaoInconsistencia = nullptr;

TF_ProcessarContabilizacaoInconsistencia::TF_ProcessarContabilizacaoInconsistencia(QWidget* parent)
    : TF_Single_Form5(parent), Relatorio(std::make_unique<TRelatorioInconsistencias>())
{
    setObjectName(QStringLiteral("F_ProcessarContabilizacaoInconsistencia"));
    setWindowTitle(QStringLiteral("Inconsistências Contábeis"));
    setWindowFlags(Qt::Window | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint
                   | Qt::WindowCloseButtonHint);
    resize(885, 560);

    ToolButton1 = toolbar_.addSeparator(QStringLiteral("ToolButton1"), true);
    B_Imprime = toolbar_.addButton(QStringLiteral("B_Imprime"), QStringLiteral("&Imprime"),
                                   QStringLiteral("Imprimir o relatório"), true);
    ui::connect(B_Imprime, &QToolButton::clicked, this, [this] { B_ImprimeClick(); });

    // The statement must be in place before open() below; the grid and the report are bound in
    // between, so the grid hears of the opening through the data source.
    Q_Inconsistencia.setSql(contabilizacao::sql::inconsistencies());
    DS_Inconsistencia.setDataSet(&Q_Inconsistencia);
    buildGrid();
    Relatorio->dataSet = &Q_Inconsistencia;
    // Capturing this is sound because the form owns the report, which therefore cannot outlive it.
    Relatorio->beforePrint = [this](report::Report&) { RelatorioBeforePrint(); };

    // Stands outside the guard on purpose of effect: an error here leaves the constructor, while
    // one in FormCreate() goes to the guard and the form is still built.
    Q_Inconsistencia.open();
    ui::guard([this] { FormCreate(); });
}

TF_ProcessarContabilizacaoInconsistencia::~TF_ProcessarContabilizacaoInconsistencia()
{
    // Another screen may have taken the global pointer since, so it is cleared only when it still
    // points here.
    if (F_ProcessarContabilizacaoInconsistencia == this)
        F_ProcessarContabilizacaoInconsistencia = nullptr;
    // The grid goes before the source it is bound to.
    delete cxGrid1;
    // Takes the source off the query's list while both are alive. The members then go in reverse
    // order of declaration, the report and the source before the query they point to.
    DS_Inconsistencia.setDataSet(nullptr);
}

TF_ProcessarContabilizacaoInconsistencia* TF_ProcessarContabilizacaoInconsistencia::Cria()
{
    ui::Application& app = ui::Application::instance();
    // Replaces the pointer without freeing a screen it may already hold; that one stays with the
    // form factory. Without a main window the form gets no parent.
    F_ProcessarContabilizacaoInconsistencia =
        app.createForm<TF_ProcessarContabilizacaoInconsistencia>(app.hasMainWindow() ? app.mainWindow() : nullptr);
    return F_ProcessarContabilizacaoInconsistencia;
}

void TF_ProcessarContabilizacaoInconsistencia::buildGrid()
{
    cxGrid1 = new QWidget(clientArea());
    cxGrid1->setObjectName(QStringLiteral("cxGrid1"));
    auto* gridLayout = new QVBoxLayout(cxGrid1);
    gridLayout->setContentsMargins(0, 0, 0, 0);
    cxGrid1DBTableView1 = new ui::GridTableView(QStringLiteral("cxGrid1DBTableView1"), cxGrid1);
    cxGrid1DBTableView1->setDataSource(&DS_Inconsistencia);
    gridLayout->addWidget(cxGrid1DBTableView1);
    auto* layout = new QVBoxLayout(clientArea());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(cxGrid1);

    struct Coluna {
        const char* field;
        const char* caption;
        int width;
    };
    // DESCRICAO is the alias cut to 250 characters, not the full DESCRICAO_ERRO. Its width of 0 is
    // no real measure, since the last column is stretched; a column added after it would take over
    // the stretching.
    static const Coluna colunas[] = {
        {"CODIGO_EMPRESA", "Empresa", 76},
        {"DATA", "Data", 74},
        {"CHAVE", "Chave", 69},
        {"ESPECIE", "Espécie", 126},
        {"DOCUMENTO", "Documento", 146},
        {"DESCRICAO", "Descrição", 0},
    };
    for (const Coluna& c : colunas) {
        ui::DataTableModel::Column column;
        column.fieldName = QString::fromLatin1(c.field);
        column.caption = QString::fromUtf8(c.caption);
        column.headerAlignment = Qt::AlignCenter;
        column.readOnly = true;
        // The column's name is the view's name plus the field, for example
        // "cxGrid1DBTableView1CHAVE".
        cxGrid1DBTableView1->addColumn(QStringLiteral("cxGrid1DBTableView1") + column.fieldName, column, c.width);
    }
    // The description takes the rest of the width.
    cxGrid1DBTableView1->horizontalHeader()->setStretchLastSection(true);
    cxGrid1DBTableView1->dataModel().setReadOnly(true);
    cxGrid1DBTableView1->setFooterVisible(true);
    // Index 0 is the Empresa column, the first one added above; the count moves to another column
    // if the order changes.
    cxGrid1DBTableView1->setFooterSummary(0, ui::GridFooter::Summary::Count, QStringLiteral("Total:,0"));
}

void TF_ProcessarContabilizacaoInconsistencia::FormCreate()
{
    // The base's creation work ran in its constructor.
    sEmpresaContabil = RazaoSocialEmpresa(EmpresaAtual().toFloat());
    // Reached only once the company name has been read, so an error there leaves the period empty
    // too.
    sPeriodoContabil = DataHoraServidor().toDateString();
    sPeriodoContabil += QStringLiteral(" a ") + DataHoraServidor().toDateString();
}

void TF_ProcessarContabilizacaoInconsistencia::B_ImprimeClick()
{
    ui::printWithDialog(*Relatorio, this);
}

void TF_ProcessarContabilizacaoInconsistencia::RelatorioBeforePrint()
{
    // Copied at print time through the beforePrint hook, replacing the "-" that the layout starts
    // with.
    Relatorio->pplbEmpresa().setText(sEmpresaContabil);
    Relatorio->pplbPeriodo().setText(sPeriodoContabil);
}

void TF_ProcessarContabilizacaoInconsistencia::reopenList()
{
    // Closing first makes open() run the statement again, which brings in rows recorded since the
    // last opening.
    Q_Inconsistencia.close();
    Q_Inconsistencia.open();
}

bool TF_ProcessarContabilizacaoInconsistencia::hasRows() const
{
    // A closed query counts as having no rows; the order of the tests keeps isEmpty() from being
    // asked of it.
    return Q_Inconsistencia.isActive() && !Q_Inconsistencia.isEmpty();
}

void TF_ProcessarContabilizacaoInconsistencia::showModal()
{
    exec();
}

void TF_ProcessarContabilizacaoInconsistencia::release()
{
    // The object lives on until the event loop deletes it, so the pointer is cleared now, and a
    // new screen created meanwhile is not wiped by the destructor.
    if (F_ProcessarContabilizacaoInconsistencia == this)
        F_ProcessarContabilizacaoInconsistencia = nullptr;
    hide();
    deleteLater();
}
