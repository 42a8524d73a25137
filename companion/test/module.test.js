// The module against the running program over a real WebSocket on the loopback address: every
// action through the module's own definitions, the feedbacks and variables from the state the
// program sends, and a Stream Deck page that names only what exists.
'use strict'

const { test, before, after } = require('node:test')
const assert = require('node:assert/strict')
const { LectavoClient } = require('../lib/client')
const { actionDefinitions } = require('../lib/actions')
const { feedbackDefinitions } = require('../lib/feedbacks')
const { presetDefinitions } = require('../lib/presets')
const { variableDefinitions, variableValues, minutesAndSeconds } = require('../lib/variables')
const { startProgram, sleep } = require('./program')

let program
let client
const logged = []
let actions
let feedbacks

// Waits until the latest state satisfies `ok`.
async function stateWhere(ok, what) {
	const deadline = Date.now() + 5000
	while (!(client.state && ok(client.state))) {
		if (Date.now() > deadline) assert.fail(`the state never showed ${what}: ${JSON.stringify(client.state)}`)
		await sleep(20)
	}
	return client.state
}

async function press(id, options = {}) {
	return actions[id].callback({ actionId: id, options })
}

const feedback = (id, options = {}) => feedbacks[id].callback({ feedbackId: id, options })

before(async () => {
	program = await startProgram()
	client = new LectavoClient({ port: program.port, token: program.token, reconnectMs: 200 })
	client.connect()
	actions = actionDefinitions(
		(action, parameters) => client.act(action, parameters),
		(level, text) => logged.push([level, text]),
	)
	feedbacks = feedbackDefinitions(() => client.state)
	await stateWhere(() => true, 'anything')
	// The script named on the command line may still be loading as the remote starts to answer.
	const deadline = Date.now() + 20000
	for (;;) {
		const reply = await press('show')
		if (reply.ok) break
		if (Date.now() > deadline) assert.fail(`show was refused: ${reply.message}`)
		await sleep(100)
	}
	await stateWhere((s) => s.shown, 'the prompt shown')
})

after(() => {
	if (client) client.close()
	if (program) program.stop()
})

test('every action of the remote has a module action', () => {
	const remote = ['forward', 'reverse', 'stop', 'faster', 'slower', 'speed', 'top', 'end', 'toolbar', 'mirror', 'show', 'close',
		'nextMarker', 'previousMarker', 'marker', 'setMarker', 'removeMarker']
	const covered = new Set(Object.keys(actions).map((id) => id.replace(/_(set|step)$/, '')))
	for (const action of remote) assert.ok(covered.has(action), action)
})

test('speed, forward and stop act in the program', async () => {
	await press('speed_set', { value: -7 })
	await stateWhere((s) => s.speed === -7, 'speed -7')
	await press('forward')
	let s = await stateWhere((s) => s.scrolling, 'scrolling')
	assert.equal(s.speed, 1, 'forward from reverse starts at 1')
	assert.equal(feedback('scrolling'), true)
	await press('speed_step', { delta: 5 })
	await stateWhere((s) => s.speed === 6, 'five steps faster')
	await press('faster')
	await stateWhere((s) => s.speed === 7, 'one faster')
	await press('slower')
	await press('slower')
	s = await stateWhere((s) => s.speed === 5, 'two slower')
	assert.equal(feedback('speed', { op: 'eq', value: 5 }), true)
	assert.equal(feedback('speed', { op: 'gt', value: 5 }), false)
	assert.equal(feedback('speed', { op: 'lt', value: 6 }), true)
	await press('stop')
	await stateWhere((s) => !s.scrolling, 'stopped')
	assert.equal(feedback('scrolling'), false)
})

test('a refused action changes nothing and is logged', async () => {
	const before = client.state.speed
	const reply = await press('speed_set', { value: 99 })
	assert.equal(reply.ok, false)
	assert.match(reply.message, /between -53 and 53/)
	assert.ok(logged.some(([level, text]) => level === 'warn' && text.includes('speed')))
	await sleep(200)
	assert.equal(client.state.speed, before)
})

test('mirror and toolbar: on, off and switch', async () => {
	await press('mirror', { mode: 'on' })
	await stateWhere((s) => s.mirrored, 'mirrored')
	assert.equal(feedback('mirrored'), true)
	await press('mirror', { mode: 'toggle' })
	await stateWhere((s) => !s.mirrored, 'not mirrored')
	assert.equal(feedback('mirrored'), false)
	await press('toolbar', { mode: 'on' })
	await stateWhere((s) => s.toolbarHidden, 'toolbar hidden')
	await press('toolbar', { mode: 'off' })
	await stateWhere((s) => !s.toolbarHidden, 'toolbar shown')
})

test('top and end, the time left and the variables', async () => {
	await press('speed_set', { value: 10 })
	await press('end')
	await stateWhere((s) => s.position > 0.99, 'at the end')
	await press('top')
	const s = await stateWhere((s) => s.position === 0 && typeof s.left === 'number', 'at the top with time left')
	assert.equal(feedback('time_left', { seconds: s.left + 1 }), true)
	assert.equal(feedback('time_left', { seconds: 1 }), false)
	const values = variableValues(s)
	assert.equal(values.speed, 10)
	assert.equal(values.scrolling, 'no')
	assert.equal(values.left, minutesAndSeconds(s.left))
	assert.match(values.left, /^\d+:\d\d$/)
	assert.equal(values.paragraph, s.paragraph + 1, 'paragraphs counted from 1')
	await press('speed_set', { value: 0 })
	await stateWhere((s) => s.left === null, 'no time left at speed 0')
	assert.equal(feedback('time_left', { seconds: 1e6 }), false, 'speed 0 is not little time left')
	assert.equal(variableValues(client.state).left, '--:--')
	const ids = variableDefinitions().map((v) => v.variableId)
	for (const id of Object.keys(values)) assert.ok(ids.includes(id), id)
})

test('stories: set, go to by name and number, next and previous, remove; the story shown', async () => {
	await press('speed_set', { value: 10 })
	await press('top')
	await press('setMarker', { name: 'Headlines' })
	await stateWhere((s) => s.markers.length === 1, 'one marker')
	await press('end')
	await press('setMarker', { name: 'A12 Council' })
	let s = await stateWhere((s) => s.markers.length === 2 && s.marker === 1, 'two markers, at the second')
	assert.equal(variableValues(s).story, 'A12 Council')
	assert.match(variableValues(s).story_left, /^\d+:\d\d$/)
	assert.equal(feedback('story', { name: 'a12' }), true, 'by its first word, any case')
	assert.equal(feedback('story', { name: 'Headlines' }), false)
	await press('marker', { story: '1' })
	s = await stateWhere((s) => s.marker === 0, 'the first story')
	assert.equal(feedback('story', { name: 'Headlines' }), true)
	await press('marker', { story: 'A12' })
	await stateWhere((s) => s.marker === 1, 'the story named A12')
	await press('previousMarker')
	await stateWhere((s) => s.marker === 0, 'the previous story')
	await press('nextMarker')
	await stateWhere((s) => s.marker === 1, 'the next story')
	await press('removeMarker')
	s = await stateWhere((s) => s.markers.length === 1, 'one marker left')
	const refused = await press('marker', { story: 'Nowhere' })
	assert.equal(refused.ok, false)
})

test('close and show', async () => {
	await press('close')
	await stateWhere((s) => !s.shown, 'closed')
	assert.equal(feedback('shown'), false)
	const refused = await press('top')
	assert.equal(refused.ok, false, 'top needs the prompt on screen')
	await press('show')
	await stateWhere((s) => s.shown, 'shown again')
	assert.equal(feedback('shown'), true)
})

test('a wrong pairing code never connects', async () => {
	const stranger = new LectavoClient({ port: program.port, token: 'wrong'.repeat(8), reconnectMs: 60000 })
	const statuses = []
	stranger.on('status', (s) => statuses.push(s))
	stranger.connect()
	await sleep(500)
	stranger.close()
	assert.ok(!statuses.includes('connected'), statuses.join(','))
	await assert.rejects(stranger.act('forward'), /not connected/)
})

test('the program restarting is followed by a new connection', async () => {
	// The remote switched off and on is a restart as the module sees it: the socket closes.
	const statuses = []
	client.on('status', (s) => statuses.push(s))
	const pending = client.act('forward')
	client._socket.terminate()
	await assert.rejects(pending)
	await stateWhere(() => client.status === 'connected', 'connected again')
	assert.deepEqual(statuses.slice(0, 2), ['disconnected', 'connecting'])
	assert.equal((await press('stop')).ok, true)
})

test('the Stream Deck page names only actions, feedbacks and variables that exist', () => {
	const presets = presetDefinitions()
	const variableIds = variableDefinitions().map((v) => v.variableId)
	assert.ok(Object.keys(presets).length >= 12)
	for (const [id, preset] of Object.entries(presets)) {
		for (const step of preset.steps)
			for (const action of [...step.down, ...step.up]) assert.ok(actions[action.actionId], `${id}: ${action.actionId}`)
		for (const f of preset.feedbacks) assert.ok(feedbacks[f.feedbackId], `${id}: ${f.feedbackId}`)
		for (const [, variable] of preset.style.text.matchAll(/\$\(lectavo:(\w+)\)/g)) assert.ok(variableIds.includes(variable), variable)
	}
})
