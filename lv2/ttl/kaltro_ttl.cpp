/*
 * Writes the plug-in's LV2 description to a stream as Turtle: one statement for the plug-in with
 * its ports nested inside, then one for each stereo group those ports refer to. The port helpers
 * write only what stands between a port's brackets; writeKaltroTtl adds the brackets and
 * separators and numbers the ports. Control ranges and defaults come from the parameter table the
 * plug-in itself reads.
 */
#include "kaltro_ttl.h"

#include <string>

#include "kaltro/identity.h"
#include "kaltro/params.h"
#include "kaltro/version.h"
#include "KaltroPorts.h"
#include "turtle.h"

namespace kaltro::lv2ttl {
namespace {

// For the symbol "in" this is the plug-in's URI and #in, within angle brackets. Ports, main input
// and output, and the group statements all build it here, so the references match.
std::string groupUri(const StereoGroup& group) { return std::string("<") + kLv2Uri + "#" + group.symbol + ">"; }

void writeAudioPort(std::ostream& out, int index, const AudioPort& port) {
  out << "\t\ta lv2:AudioPort ,\n"
      << "\t\t\tlv2:" << (port.input ? "InputPort" : "OutputPort") << " ;\n"
      << "\t\tlv2:index " << index << " ;\n"
      << "\t\tlv2:symbol " << turtleString(port.symbol) << " ;\n"
      << "\t\tlv2:name " << turtleString(port.name) << " ;\n"
      << "\t\tpg:group " << groupUri(port.input ? kInputGroup : kOutputGroup) << " ;\n"
      << "\t\tlv2:designation pg:" << port.designation << "\n";
}

void writeControlPort(std::ostream& out, int index, const char* symbol, const ParamInfo& param) {
  out << "\t\ta lv2:InputPort ,\n"
      << "\t\t\tlv2:ControlPort ;\n"
      << "\t\tlv2:index " << index << " ;\n"
      << "\t\tlv2:symbol " << turtleString(symbol) << " ;\n"
      << "\t\tlv2:name " << turtleString(param.name) << " ;\n"
      << "\t\tlv2:default " << turtleNumber(param.defaultValue) << " ;\n"
      << "\t\tlv2:minimum " << turtleNumber(param.minValue) << " ;\n"
      << "\t\tlv2:maximum " << turtleNumber(param.maxValue) << "\n";
}

// source is the group that feeds this one, or null for none.
void writeGroup(std::ostream& out, const StereoGroup& group, const char* kind, const StereoGroup* source) {
  out << groupUri(group) << "\n"
      << "\ta pg:" << kind << " ,\n"
      << "\t\tpg:StereoGroup ;\n"
      << "\tlv2:symbol " << turtleString(group.symbol) << " ;\n"
      << "\trdfs:label " << turtleString(group.label);
  // The label's line was left open because its ending depends on source: a semicolon continues the
  // statement, a point ends it.
  if (source) out << " ;\n\tpg:source " << groupUri(*source);
  out << " .\n";
}

}  // namespace

void writeKaltroTtl(std::ostream& out) {
  out << "# Kaltro's LV2 description, written by kaltro-lv2-ttl (lv2/ttl) from\n"
      << "# core/include/kaltro: change it there.\n"
      << "@prefix doap: <http://usefulinc.com/ns/doap#> .\n"
      << "@prefix foaf: <http://xmlns.com/foaf/0.1/> .\n"
      << "@prefix lv2:  <http://lv2plug.in/ns/lv2core#> .\n"
      << "@prefix pg:   <http://lv2plug.in/ns/ext/port-groups#> .\n"
      << "@prefix rdfs: <http://www.w3.org/2000/01/rdf-schema#> .\n"
      << "\n"
      << "<" << kLv2Uri << ">\n"
      << "\ta lv2:Plugin ,\n"
      << "\t\tlv2:FilterPlugin ,\n"
      << "\t\tdoap:Project ;\n"
      << "\tdoap:name " << turtleString(kEffectName) << " ;\n"
      << "\trdfs:comment " << turtleString(kComment) << " ;\n"
      << "\tdoap:maintainer [\n"
      << "\t\tfoaf:name " << turtleString(kVendorName) << "\n"
      << "\t] ;\n"
      // LV2 versions have no major number: a new major version of a plug-in
      // is another plug-in, with a URI of its own.
      << "\tlv2:minorVersion " << KALTRO_VERSION_MINOR << " ;\n"
      << "\tlv2:microVersion " << KALTRO_VERSION_PATCH << " ;\n"
      << "\tlv2:optionalFeature lv2:hardRTCapable ;\n"
      << "\tpg:mainInput " << groupUri(kInputGroup) << " ;\n"
      << "\tpg:mainOutput " << groupUri(kOutputGroup) << " ;\n"
      << "\tlv2:port [\n";
  // Counts on through both loops: audio ports get 0 to 3, controls 4 to 6. These must equal the
  // Port values connectPort switches on, so both tables keep the enum's order.
  int index = 0;
  for (const AudioPort& port : kAudioPorts) {
    // The first port's bracket is already open.
    if (index > 0) out << "\t] , [\n";
    writeAudioPort(out, index++, port);
  }
  for (int param = 0; param < kNumParams; ++param) {
    // An audio port always comes before, so this separator needs no test.
    out << "\t] , [\n";
    writeControlPort(out, index++, kControlSymbols[param], kParamTable[param]);
  }
  out << "\t] .\n"
      << "\n"
      << "# The audio ports as one stereo pair in and one out, so that hosts such as\n"
      << "# GStreamer take the plug-in for a stereo filter.\n";
  writeGroup(out, kInputGroup, "InputGroup", nullptr);
  out << "\n";
  writeGroup(out, kOutputGroup, "OutputGroup", &kInputGroup);
}

}  // namespace kaltro::lv2ttl
