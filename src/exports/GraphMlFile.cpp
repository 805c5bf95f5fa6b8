/*
 * Streams a graph table out as GraphML, element by element, without building a document first.
 * WriteGraphMl declares the keys, then writes the graph's own data, the nodes and the edges. A
 * data element refers to its key by id, so the names passed to Data must match the key tables, and
 * the optional groups are declared under the same table flags that govern their values.
 */
#include "exports/GraphMlFile.h"

#include <QIODevice>
#include <QString>
#include <QXmlStreamWriter>

#include <ostream>
#include <string_view>

namespace {

// Lets the XML writer write straight into a standard stream, so that a
// million nodes need no copy of the whole file in memory.
class StreamDevice : public QIODevice {
public:
    // Opened here because the XML writer needs a device that is already open for writing.
    explicit StreamDevice(std::ostream& out) : out_(out) { open(QIODevice::WriteOnly); }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 size) override
    {
        // A failed stream is reported to the writer as -1 and keeps its failed state, so the
        // caller can still test it once the file is written.
        out_.write(data, static_cast<std::streamsize>(size));
        return out_ ? size : -1;
    }

private:
    // Not owned: the stream must outlive the device.
    std::ostream& out_;
};

// One declaration of an attribute. Id serves as both the key's id and its readable name, and For
// says whether graphs or nodes carry it.
struct Key {
    const char* Id;
    const char* For;
    const char* Type;
};

const Key GraphKeys[] = {{"range", "graph", "double"},
                         {"average_degree", "graph", "double"},
                         {"file", "graph", "string"},
                         {"version", "graph", "string"}};
const Key NodeKeys[] = {{"x", "node", "int"},          {"y", "node", "int"},          {"degree", "node", "int"},
                        {"judged", "node", "boolean"}, {"boundary", "node", "boolean"}, {"reason", "node", "string"}};
const Key ScoreKeys[] = {{"alpha_boundary", "node", "boolean"}, {"band", "node", "boolean"}};
// Mixed on purpose of use: the first two describe the graph, the score belongs to each node.
const Key DetectorKeys[] = {{"detector", "graph", "string"}, {"position_aware", "graph", "boolean"},
                            {"score", "node", "double"}};

void DeclareKey(QXmlStreamWriter& xml, const Key& key)
{
    xml.writeStartElement("key");
    xml.writeAttribute("id", key.Id);
    xml.writeAttribute("for", key.For);
    xml.writeAttribute("attr.name", key.Id);
    xml.writeAttribute("attr.type", key.Type);
    // Nodes may leave their reason out, and this empty default is what a reader then falls back
    // on.
    if (std::string_view(key.Id) == "reason")
        xml.writeTextElement("default", "");
    xml.writeEndElement();
}

// The writer escapes the value, so a file name or reason with & or < goes in as it is.
void Data(QXmlStreamWriter& xml, const char* key, const QString& value)
{
    xml.writeStartElement("data");
    xml.writeAttribute("key", key);
    xml.writeCharacters(value);
    xml.writeEndElement();
}

QString Bool(bool value) { return value ? QStringLiteral("true") : QStringLiteral("false"); }

void WriteNode(QXmlStreamWriter& xml, int id, const NodeRow& node, bool scored)
{
    xml.writeStartElement("node");
    xml.writeAttribute("id", QString::number(id));
    Data(xml, "x", QString::number(node.X));
    Data(xml, "y", QString::number(node.Y));
    Data(xml, "degree", QString::number(node.Degree));
    Data(xml, "judged", Bool(node.Judged));
    Data(xml, "boundary", Bool(node.Boundary));
    // Readers differ on an empty value: a node not judged has none, and the key's default.
    if (!node.Reason.empty())
        Data(xml, "reason", QString::fromStdString(node.Reason));
    if (scored) {
        Data(xml, "alpha_boundary", Bool(node.AlphaBoundary.value_or(false)));
        Data(xml, "band", Bool(node.Band.value_or(false)));
    }
    // The score's key is declared only with a named detector, so rows should carry a score only
    // then. 17 digits let the double read back exactly.
    if (node.Score)
        Data(xml, "score", QString::number(*node.Score, 'g', 17));
    xml.writeEndElement();
}

}  // namespace

void WriteGraphMl(std::ostream& out, const GraphTable& table)
{
    StreamDevice device(out);
    // Declared after the device, so it is destroyed first and does not outlive what it writes to.
    QXmlStreamWriter xml(&device);
    xml.setAutoFormatting(true);
    xml.setAutoFormattingIndent(1);
    xml.writeStartDocument();
    xml.writeStartElement("graphml");
    // Has to follow the start of graphml directly, while its tag is still open, so that the
    // namespace is declared on that element.
    xml.writeDefaultNamespace("http://graphml.graphdrawing.org/xmlns");
    for (const Key& key : GraphKeys)
        DeclareKey(xml, key);
    for (const Key& key : NodeKeys)
        DeclareKey(xml, key);
    if (table.Scored)
        for (const Key& key : ScoreKeys)
            DeclareKey(xml, key);
    if (!table.Detector.empty())
        for (const Key& key : DetectorKeys)
            DeclareKey(xml, key);
    xml.writeStartElement("graph");
    xml.writeAttribute("id", "G");
    xml.writeAttribute("edgedefault", "undirected");
    // 17 significant digits: the double reads back exactly.
    Data(xml, "range", QString::number(table.Range, 'g', 17));
    Data(xml, "average_degree", QString::number(table.AverageDegree, 'g', 17));
    Data(xml, "file", QString::fromStdString(table.File));
    Data(xml, "version", QString::fromStdString(table.Version));
    if (!table.Detector.empty()) {
        Data(xml, "detector", QString::fromStdString(table.Detector));
        Data(xml, "position_aware", Bool(table.PositionAware));
    }
    // A node's id is its place in the table, and the edges name their ends by these same numbers;
    // reordering Nodes alone would rewire the graph.
    for (std::size_t i = 0; i < table.Nodes.size(); ++i)
        WriteNode(xml, static_cast<int>(i), table.Nodes[i], table.Scored);
    for (const auto& [source, target] : table.Edges) {
        xml.writeStartElement("edge");
        xml.writeAttribute("source", QString::number(source));
        xml.writeAttribute("target", QString::number(target));
        xml.writeEndElement();
    }
    // Closes graph, then graphml.
    xml.writeEndElement();
    xml.writeEndElement();
    xml.writeEndDocument();
}
