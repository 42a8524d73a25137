// The real program for the module's tests: its own home folder and settings, the remote on the
// loopback address with a known pairing code, a script long enough to scroll.
'use strict'

const { spawn } = require('node:child_process')
const fs = require('node:fs')
const net = require('node:net')
const os = require('node:os')
const path = require('node:path')

const token = '0f1e2d3c4b5a69788796a5b4c3d2e1f0'

function freePort() {
	return new Promise((resolve, reject) => {
		const server = net.createServer()
		server.on('error', reject)
		server.listen(0, '127.0.0.1', () => {
			const { port } = server.address()
			server.close(() => resolve(port))
		})
	})
}

function listening(port) {
	return new Promise((resolve) => {
		const socket = net.connect(port, '127.0.0.1')
		socket.on('connect', () => {
			socket.destroy()
			resolve(true)
		})
		socket.on('error', () => resolve(false))
	})
}

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms))

async function startProgram() {
	const program = process.env.LECTAVO_PROGRAM
	if (!program) throw new Error('LECTAVO_PROGRAM names the program to test')
	const home = fs.mkdtempSync(path.join(os.tmpdir(), 'lectavo-companion-'))
	const port = await freePort()
	fs.mkdirSync(path.join(home, 'config', 'Lectavo'), { recursive: true })
	fs.writeFileSync(
		path.join(home, 'config', 'Lectavo', 'Lecta2.0.ini'),
		`[Remote]\nEnabled=True\nPort=${port}\nNetwork=False\nToken=${token}\n\n[Prefs]\nScrollSpeed=10\n`,
	)
	const lines = []
	for (let i = 1; i <= 300; ++i) lines.push(`Paragraph ${i} of a script long enough to scroll for a while.`)
	fs.writeFileSync(path.join(home, 'script.txt'), lines.join('\n') + '\n')
	const env = { ...process.env, HOME: home, XDG_CONFIG_HOME: path.join(home, 'config') }
	if (!env.DISPLAY) env.QT_QPA_PLATFORM = 'offscreen'
	const child = spawn(program, [path.join(home, 'script.txt')], { env, stdio: ['ignore', 'ignore', 'inherit'] })
	const deadline = Date.now() + 20000
	while (!(await listening(port))) {
		if (Date.now() > deadline || child.exitCode !== null) {
			child.kill('SIGKILL')
			throw new Error('the program did not start its remote')
		}
		await sleep(100)
	}
	return {
		port,
		token,
		stop() {
			child.kill('SIGKILL')
			fs.rmSync(home, { recursive: true, force: true })
		},
	}
}

module.exports = { startProgram, sleep }
