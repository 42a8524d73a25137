// The module as Companion runs it: main.js in a process of its own, spoken to over Node's IPC
// channel the way Companion's module host does (register, init, executeAction), against the
// running program. What it tells the host (definitions, status, variables) is checked here.
'use strict'

const { test, before, after } = require('node:test')
const assert = require('node:assert/strict')
const { fork } = require('node:child_process')
const path = require('node:path')
const { LectavoClient } = require('../lib/client')
const { startProgram, sleep } = require('./program')

let program
let module_
let observer
const received = [] // {name, payload} the module sent, in order
let nextCallback = 1
const replies = new Map()

function call(name, payload) {
	const callbackId = nextCallback++
	module_.send({ direction: 'call', name, payload: JSON.stringify(payload), callbackId })
	return new Promise((resolve, reject) => replies.set(callbackId, { resolve, reject }))
}

async function sentWhere(name, ok = () => true, what = name) {
	const deadline = Date.now() + 10000
	for (;;) {
		const found = received.filter((m) => m.name === name && ok(m.payload))
		if (found.length) return found[found.length - 1].payload
		if (Date.now() > deadline) assert.fail(`the module never sent ${what}; it sent ${[...new Set(received.map((m) => m.name))]}`)
		await sleep(20)
	}
}

before(async () => {
	program = await startProgram()
	observer = new LectavoClient({ port: program.port, token: program.token })
	observer.connect()
	module_ = fork(path.join(__dirname, '..', 'main.js'), [], {
		env: {
			...process.env,
			MODULE_MANIFEST: path.join(__dirname, '..', 'companion', 'manifest.json'),
			CONNECTION_ID: 'lectavo-test',
			VERIFICATION_TOKEN: 'test-verification',
		},
		stdio: ['ignore', 'ignore', 'inherit', 'ipc'],
	})
	module_.on('message', (msg) => {
		if (msg.direction === 'response') {
			const reply = replies.get(msg.callbackId)
			replies.delete(msg.callbackId)
			if (reply) (msg.success ? reply.resolve : reply.reject)(msg.payload ? JSON.parse(msg.payload) : undefined)
			return
		}
		const payload = msg.payload ? JSON.parse(msg.payload) : undefined
		received.push({ name: msg.name, payload })
		if (!msg.callbackId) return
		// What a host answers: registration accepted, variables in a text left as they are.
		const answer = msg.name === 'parseVariablesInString' ? { text: payload.text, variableIds: [] } : {}
		module_.send({ direction: 'response', callbackId: msg.callbackId, success: true, payload: JSON.stringify(answer) })
	})
	await sentWhere('register')
	await call('init', {
		label: 'lectavo',
		isFirstInit: false,
		config: { host: '127.0.0.1', port: program.port, token: program.token },
		lastUpgradeIndex: -1,
		feedbacks: {},
		actions: {},
	})
})

after(() => {
	if (module_) module_.kill('SIGKILL')
	if (observer) observer.close()
	if (program) program.stop()
})

test('the module registers with the manifest it ships', async () => {
	const registration = await sentWhere('register')
	assert.equal(registration.connectionId, 'lectavo-test')
	assert.equal(registration.verificationToken, 'test-verification')
})

test('it gives Companion its actions, feedbacks, presets and variables', async () => {
	const actions = await sentWhere('setActionDefinitions')
	const ids = actions.actions.map((a) => a.id)
	for (const id of ['forward', 'reverse', 'stop', 'speed_set', 'speed_step', 'mirror', 'toolbar', 'show', 'close'])
		assert.ok(ids.includes(id), id)
	const feedbacks = await sentWhere('setFeedbackDefinitions')
	assert.deepEqual(feedbacks.feedbacks.map((f) => f.id).sort(), ['mirrored', 'scrolling', 'shown', 'speed', 'story', 'time_left'])
	const presets = await sentWhere('setPresetDefinitions')
	assert.ok(presets.presets.length >= 12)
	await sentWhere('setVariableDefinitions')
})

test('paired, it says so and sends the state as variables', async () => {
	await sentWhere('set-status', (p) => p.status === 'ok', 'status ok')
	const values = await sentWhere('setVariableValues', (p) => p.newValues.some((v) => v.id === 'speed'), 'the speed')
	assert.equal(values.newValues.find((v) => v.id === 'speed').value, 10)
})

test('a button press runs the action in the program', async () => {
	await call('executeAction', {
		action: { id: 'a1', controlId: 'bank:1-1', actionId: 'speed_set', options: { value: -3 }, upgradeIndex: null, disabled: false },
		surfaceId: undefined,
	})
	const deadline = Date.now() + 5000
	while (!(observer.state && observer.state.speed === -3)) {
		if (Date.now() > deadline) assert.fail(`the speed is ${observer.state && observer.state.speed}`)
		await sleep(20)
	}
	await sentWhere('setVariableValues', (p) => p.newValues.some((v) => v.id === 'speed' && v.value === -3), 'speed -3')
})
