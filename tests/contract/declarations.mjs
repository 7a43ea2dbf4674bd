// Reads the type declarations that ship with the back end's client library
// and checks JSON values against them: every declared field of the right
// type, every required field present, and nothing the declarations do not
// name. The declarations are read as they are installed, so a newer client
// brings its own rules.
import { readFileSync } from "node:fs";

// One `declare module NAME { ... }` file: its interfaces (fields, in order)
// and its string-literal types.
function readModule(text) {
    const interfaces = new Map();
    const aliases = new Map();
    const methods = new Map();
    const lines = text.split(/\r?\n/);
    for (let i = 0; i < lines.length; i++) {
        const line = lines[i];
        let m = line.match(/^\s*export interface (\w+)(?:\s+extends\s+([\w.]+))?\s*\{\s*(\})?/);
        if (m) {
            const fields = new Map();
            if (!m[3]) {
                for (i++; i < lines.length && !/^\s*\}\s*$/.test(lines[i]); i++) {
                    const f = lines[i].match(/^\s*(\w+)(\?)?:\s*(.+);\s*$/);
                    if (f) fields.set(f[1], { optional: !!f[2], type: parseType(f[3]) });
                    // A method of the client itself: its request and answer types.
                    const call = lines[i].match(/^\s*(\w+)\($/);
                    if (call) {
                        const request = (lines[i + 1] || "").match(/request:\s*[\w]+\.(\w+)/);
                        const answer = (lines[i + 2] || "").match(/ApiCallback<[\w]+\.(\w+)>/);
                        if (request && answer) methods.set(call[1], { request: request[1], result: answer[1] });
                    }
                }
            }
            interfaces.set(m[1], { base: m[2] || null, fields });
            continue;
        }
        m = line.match(/^\s*type (\w+) =(.*)$/);
        if (m) {
            let body = m[2];
            while (!body.trim().endsWith(";") && i + 1 < lines.length) body += " " + lines[++i];
            const literals = [...body.matchAll(/"([^"]*)"/g)].map((x) => x[1]);
            aliases.set(m[1], literals);
        }
    }
    return { interfaces, aliases, methods };
}

// Type expressions as the declarations write them: string, number, boolean,
// any, null, "literal", Name, Module.Name, T[], { [key: string]: T } and
// unions of those.
function parseType(source) {
    const tokens = source.match(/"[^"]*"|\[\]|[\w.]+|[{}[\]:|]/g) || [];
    let at = 0;
    const peek = () => tokens[at];
    const take = (want) => {
        const t = tokens[at++];
        if (want !== undefined && t !== want) throw new Error(`cannot read the type "${source}"`);
        return t;
    };
    function union() {
        const options = [primary()];
        while (peek() === "|") {
            take("|");
            options.push(primary());
        }
        return options.length === 1 ? options[0] : { kind: "union", options };
    }
    function primary() {
        let t = base();
        while (peek() === "[]") {
            take("[]");
            t = { kind: "array", of: t };
        }
        return t;
    }
    function base() {
        const t = take();
        if (t === "{") {
            take("[");
            take();
            take(":");
            take();
            take("]");
            take(":");
            const of = union();
            take("}");
            return { kind: "map", of };
        }
        if (t.startsWith('"')) return { kind: "literal", value: t.slice(1, -1) };
        if (["string", "number", "boolean", "any", "null", "object"].includes(t)) return { kind: t };
        if (/^[\w.]+$/.test(t)) return { kind: "named", name: t.split(".").pop() };
        throw new Error(`cannot read the type "${source}"`);
    }
    const type = union();
    if (at !== tokens.length) throw new Error(`cannot read the type "${source}"`);
    return type;
}

function describe(type) {
    switch (type.kind) {
        case "union":
            return type.options.map(describe).join(" | ");
        case "array":
            return describe(type.of) + "[]";
        case "map":
            return `{ [key]: ${describe(type.of)} }`;
        case "literal":
            return JSON.stringify(type.value);
        case "named":
            return type.name;
        default:
            return type.kind;
    }
}

export class Declarations {
    // `files`: declaration files, later ones filling in names earlier ones lack.
    constructor(files) {
        this.interfaces = new Map();
        this.aliases = new Map();
        this.methods = new Map();
        for (const file of files) {
            const m = readModule(readFileSync(file, "utf8"));
            for (const [k, v] of m.interfaces) if (!this.interfaces.has(k)) this.interfaces.set(k, v);
            for (const [k, v] of m.aliases) if (!this.aliases.has(k)) this.aliases.set(k, v);
            for (const [k, v] of m.methods) if (!this.methods.has(k)) this.methods.set(k, v);
        }
    }

    // The declared request and answer types of a client call.
    call(name) {
        const found = this.methods.get(name);
        if (!found) throw new Error(`the client declares no call ${name}`);
        return found;
    }

    // The fields of an interface, its own and those of the bases that
    // declare data. The common request and result bases only type the
    // envelope around `data`, which the answer's own body never carries.
    fields(name) {
        const found = this.interfaces.get(name);
        if (!found) throw new Error(`the declarations name no type ${name}`);
        const own = new Map(found.fields);
        const envelope = ["IPlayFabRequestCommon", "IPlayFabResultCommon"];
        const base = found.base && found.base.split(".").pop();
        if (base && !envelope.includes(base)) for (const [k, v] of this.fields(base)) if (!own.has(k)) own.set(k, v);
        return own;
    }

    // Every way in which `value` departs from the named type, as
    // "path: problem" lines; none when it conforms.
    check(value, typeName, path = typeName) {
        const problems = [];
        this.#value(value, { kind: "named", name: typeName }, path, problems);
        return problems;
    }

    #value(value, type, path, problems) {
        switch (type.kind) {
            case "any":
                return;
            case "null":
                if (value !== null) problems.push(`${path}: ${JSON.stringify(value)} is not null`);
                return;
            case "string":
            case "number":
            case "boolean":
                if (typeof value !== type.kind) problems.push(`${path}: ${brief(value)} is not a ${type.kind}`);
                return;
            case "object":
                if (value === null || typeof value !== "object")
                    problems.push(`${path}: ${brief(value)} is not an object`);
                return;
            case "literal":
                if (value !== type.value) problems.push(`${path}: ${brief(value)} is not ${JSON.stringify(type.value)}`);
                return;
            case "array":
                if (!Array.isArray(value)) return problems.push(`${path}: ${brief(value)} is not a list`);
                value.forEach((item, i) => this.#value(item, type.of, `${path}[${i}]`, problems));
                return;
            case "map":
                if (!isRecord(value)) return problems.push(`${path}: ${brief(value)} is not an object`);
                for (const [k, v] of Object.entries(value)) this.#value(v, type.of, `${path}.${k}`, problems);
                return;
            case "union": {
                for (const option of type.options) {
                    const tried = [];
                    this.#value(value, option, path, tried);
                    if (tried.length === 0) return;
                }
                problems.push(`${path}: ${brief(value)} is none of ${describe(type)}`);
                return;
            }
            case "named": {
                const literals = this.aliases.get(type.name);
                if (literals) {
                    if (!literals.includes(value))
                        problems.push(`${path}: ${brief(value)} is not one of the values of ${type.name}`);
                    return;
                }
                if (!isRecord(value)) return problems.push(`${path}: ${brief(value)} is not a ${type.name} object`);
                const fields = this.fields(type.name);
                for (const [name, field] of fields) {
                    if (!(name in value)) {
                        if (!field.optional) problems.push(`${path}.${name}: required by ${type.name}, missing`);
                        continue;
                    }
                    this.#value(value[name], field.type, `${path}.${name}`, problems);
                }
                for (const name of Object.keys(value))
                    if (!fields.has(name)) problems.push(`${path}.${name}: ${type.name} declares no such field`);
                return;
            }
        }
    }
}

function isRecord(value) {
    return value !== null && typeof value === "object" && !Array.isArray(value);
}

function brief(value) {
    const text = JSON.stringify(value);
    return text === undefined ? String(value) : text.length > 60 ? text.slice(0, 57) + "..." : text;
}
