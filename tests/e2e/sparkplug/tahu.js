// Eclipse Tahu's Sparkplug B codec for the end-to-end test, which nobody here wrote.
//   node tahu.js decode          lines "topic hex-payload" (mosquitto_sub -F '%t %x') in,
//                                one JSON object a line out: {topic, payload} or {topic, error}
//   node tahu.js rebirth FILE    writes the NCMD a host sends to ask for a rebirth
'use strict';
const fs = require('fs');
const readline = require('readline');
const sparkplug = require('sparkplug-payload').get('spBv1.0');

// 64-bit integers come as Long objects; the test reads them as numbers.
function plain(key, value) {
    if (value && typeof value === 'object' && typeof value.toNumber === 'function')
        return value.toNumber();
    if (value && value.type === 'Buffer' && Array.isArray(value.data))
        return Buffer.from(value.data).toString('hex');
    return value;
}

const [mode, file] = process.argv.slice(2);
if (mode === 'rebirth') {
    const payload = {
        timestamp: Date.now(),
        metrics: [{ name: 'Node Control/Rebirth', type: 'Boolean', value: true }],
    };
    fs.writeFileSync(file, sparkplug.encodePayload(payload));
} else if (mode === 'decode') {
    const lines = readline.createInterface({ input: process.stdin });
    lines.on('line', (line) => {
        const space = line.indexOf(' ');
        const topic = space < 0 ? line : line.slice(0, space);
        const bytes = Buffer.from(space < 0 ? '' : line.slice(space + 1), 'hex');
        let out;
        if (topic.startsWith('spBv1.0/STATE/')) {
            out = { topic, state: bytes.toString('utf8') };
        } else {
            try {
                out = { topic, payload: sparkplug.decodePayload(bytes) };
            } catch (e) {
                out = { topic, error: String(e) };
            }
        }
        process.stdout.write(JSON.stringify(out, plain) + '\n');
    });
} else {
    process.stderr.write('usage: node tahu.js decode | rebirth FILE\n');
    process.exit(2);
}
